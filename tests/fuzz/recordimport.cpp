// The import of exchange files: any file bytes, and any document enciphered as a peer
// would, through decipherment, parsing, the schema check and the bound insert into an
// in-memory SQLite database of the standalone edition.
#include "fuzz_support.h"

#include "core/aescipher.h"
#include "core/error.h"
#include "platform/db/schema.h"
#include "platform/xml/recordxml.h"
#include "records/editors/kinddescription.h"
#include "records/lists/recordimport.h"
#include "services/systeminfo.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace bilu;

namespace {

// Reads an import schema bundled as a Qt resource under :/shipped/sys/; a resource that will not
// open ends the run through fuzz::fail, so a kind listed without its schema stops initialization
// instead of fuzzing against empty bytes.
QByteArray shipped(const QString &name)
{
    QFile file(QStringLiteral(":/shipped/sys/") + name);
    if (!file.open(QIODevice::ReadOnly))
        fuzz::fail("shipped schema", name);
    return file.readAll();
}

// Pairs a record kind with its import schema bytes, read once in FuzzInitialize so each input
// reuses them instead of reopening resources.
struct Kind
{
    const KindDescription *kind;
    QByteArray schema;
};
QList<Kind> g_kinds;

// Returns -1 when the count query gives no row, for example on a missing table, so the checks
// against 0 and 1 in import fail then too.
int rowCount(const QString &table)
{
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("fuzz")));
    q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    return q.next() ? q.value(0).toInt() : -1;
}

// Runs the two stages separately: a refusal while reading the file is only noted, a refusal while
// inserting must leave the table empty, and a success must add exactly one row.
void import(const Kind &k, const QByteArray &fileBytes)
{
    QHash<QString, QString> values;
    try {
        values = ImportedRecordValues(k.kind->list, EditionKind::Standalone, fileBytes, k.schema);
    } catch (const Error &e) {
        fuzz::note(QStringLiteral("refused: ") + e.message());
        return;
    }
    const QString table = k.kind->table;
    try {
        InsertImportedRecord(*k.kind, EditionKind::Standalone, QSqlDatabase::database(QStringLiteral("fuzz")), values,
                             QStringLiteral("admin"), QStringLiteral("01"));
    } catch (const Error &e) {
        fuzz::note(QStringLiteral("not inserted: ") + e.message());
        FUZZ_CHECK(rowCount(table) == 0, QStringLiteral("a refused insert kept a row"));
        return;
    }
    fuzz::note(QStringLiteral("inserted into ") + table);
    FUZZ_CHECK(rowCount(table) == 1, table);
    // Emptying the table after a success lets the next call's row count start again from zero.
    QSqlQuery(QSqlDatabase::database(QStringLiteral("fuzz"))).exec(QStringLiteral("DELETE FROM ") + table);
}

} // namespace

int FuzzInitialize()
{
    LoadSystemInfo();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fuzz"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    if (!db.open())
        fuzz::fail("in-memory database", db.lastError().text());
    // Creates the standalone edition's tables before any kind's insert is tried.
    schema::ensure(db, EditionKind::Standalone);
    for (const KindDescription *kind : RecordKinds()) {
        // Only kinds whose list is built take part in the fuzzing.
        if (kind->list.built)
            g_kinds.append({kind, shipped(kind->list.importSchema)});
    }
    return 0;
}

int FuzzOne(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The file as it came, and the document as a peer enciphers it.
    const QByteArray enciphered = EncryptBytesAES(bytes, SystemInfo().ExchangePassword, 0);
    for (const Kind &k : g_kinds) {
        import(k, bytes);
        import(k, enciphered);
    }
    return 0;
}
