// Saves per second of new records of one kind with eight officers saving at once on a
// local MariaDB, each through a connection of its own, as the editor's save writes them
// (record, content and, where the kind keeps one, the person register row in one
// transaction, numbers drawn under the series lock). Goal: at least 500 saves per second
// without a duplicate number.
//
// The same run is made again with the same transaction written as plain prepared
// statements through the driver (the baseline: what the database work alone allows), in
// the same process on the same server, and the ratio of the two is printed. Goal: Bilu's
// save at least 0.9 of the baseline for inquiry records, 0.85 for the other kinds. Each
// runs twice, first and second in turn, so that a growing table or a machine busy with
// other work slows both alike.
//
// Run: build/bench/recordsave_bench [kind] [saves per writer, default 500]
// The kind is its table (BLXX, the default; BLXX_CSBL, BLXX_JCBL, BLXX_KYBL, BLXX_TZBL).
// It starts a throw-away server in a temporary folder (or uses $BILU_TEST_MARIADB_DIR).
#include "concurrent_saves.h"

#include "records/editors/personregister.h"

#include "platform/db/sql.h"
#include "services/installation.h"

#include "benchserver.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace bilu;

// One writer's statements, each prepared once on its connection: the save of a new record
// (with a new person, where the kind keeps one) as RecordStore and PersonRegister run it,
// statement for statement.
class PlainSave
{
public:
    PlainSave(const KindDescription &kind, const QSqlDatabase &db) : m_kind(kind), m_db(db)
    {
        QStringList columns;
        for (const FieldDescription *f : kind.fields()) {
            if (!f->isStored() || !f->present[EditionKind::Network])
                continue;
            columns << f->column;
            m_fields << f;
        }
        QStringList personColumns;
        for (const PersonBlockDescription::Column &c : kind.person.columns)
            personColumns << c.registerColumn;
        m_personColumns = kind.person.columns;

        prepare(m_today, QStringLiteral("SELECT DATE_FORMAT(NOW(),'%Y%m%d')"));
        prepare(m_person, QStringLiteral("SELECT * FROM RYXX WHERE thdx_sfzm = ? ORDER BY id"));
        prepare(m_draw, QStringLiteral("UPDATE BHXL SET DQXH = GREATEST(DQXH, ?) + 1 WHERE XLMC = ?"));
        prepare(m_read, QStringLiteral("SELECT DQXH FROM BHXL WHERE XLMC = ?"));
        prepare(m_insertRecord, QStringLiteral("INSERT INTO %1(%2,BLBH,YHBH,BMBH,THNR,SFJM,CJSJ) VALUES(%3?,?,?,?,?,NOW())")
                                    .arg(kind.table, columns.join(u','), QStringLiteral("?,").repeated(columns.size())));
        if (kind.hasPerson) {
            prepare(m_insertPerson, QStringLiteral("INSERT INTO RYXX(RYBH,%1) VALUES(?%2)")
                                        .arg(personColumns.join(u','), QStringLiteral(",?").repeated(personColumns.size())));
        }
    }

    // A series' highest stored number: its statement depends on the prefix's length.
    QSqlQuery &lastOf(const QString &table, const QString &column, int prefixLength)
    {
        QSqlQuery &q = m_last[table];
        if (!q.isValid() && q.lastQuery().isEmpty()) {
            q = QSqlQuery(m_db);
            prepare(q, QStringLiteral("SELECT %1 FROM %2 WHERE %1 LIKE ? ESCAPE '!' AND (SUBSTR(%1, %3) REGEXP '^[0-9]+$') "
                                      "ORDER BY %1 DESC LIMIT 1")
                           .arg(column, table)
                           .arg(prefixLength + 1));
        }
        return q;
    }

    void save(const RecordSnapshot &record, const QString &deptNo)
    {
        run(m_today, {});
        const QString today = m_today.next() ? m_today.value(0).toString() : QString();
        m_today.finish();
        if (!m_db.transaction())
            throw DbError(m_db.lastError().text());
        if (m_kind.hasPerson) {
            run(m_person, {record.value(QStringLiteral("thdx_sfzm")).toString()});
            m_person.next();
            m_person.finish();
        }

        const QString number =
            draw(m_kind.table, QStringLiteral("BLBH"), m_kind.numberPrefix.network + deptNo + today, m_kind.serialWidth.network);
        QVariantList values;
        for (const FieldDescription *f : m_fields)
            values << (f->insert == FieldDescription::Insert::KindName ? QVariant(m_kind.kindName)
                                                                       : record.field(f->objectName)->stored);
        values << number << QStringLiteral("admin") << deptNo << QString(record.content).replace(u'\n', QStringLiteral("\r\n")) << 0;
        run(m_insertRecord, values);

        if (m_kind.hasPerson) {
            const QString person =
                draw(QStringLiteral("RYXX"), QStringLiteral("RYBH"), deptNo + today, PersonRegister::SerialWidth);
            QVariantList personValues{person};
            for (const PersonBlockDescription::Column &c : m_personColumns)
                personValues << record.value(c.recordColumn);
            run(m_insertPerson, personValues);
        }
        if (!m_db.commit())
            throw DbError(m_db.lastError().text());
    }

private:
    void prepare(QSqlQuery &q, const QString &sql)
    {
        q = QSqlQuery(m_db);
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw DbError(q.lastError().text());
    }

    void run(QSqlQuery &q, const QVariantList &values)
    {
        for (int i = 0; i < values.size(); ++i) {
            const QVariant &v = values[i];
            // Dates travel as text and no text as NULL, as in the program.
            if (v.typeId() == QMetaType::QDateTime)
                q.bindValue(i, v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
            else if (v.typeId() == QMetaType::QDate)
                q.bindValue(i, v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
            else if (v.typeId() == QMetaType::QString && v.toString().isNull())
                q.bindValue(i, QString::fromLatin1(""));
            else
                q.bindValue(i, v);
        }
        if (!q.exec()) {
            const QString text = q.lastError().text();
            m_db.rollback();
            throw DbError(text);
        }
    }

    QString draw(const QString &table, const QString &column, const QString &prefix, int width)
    {
        QSqlQuery &last = lastOf(table, column, int(prefix.size()));
        run(last, {prefix + QString(width, QLatin1Char('_'))});
        const qlonglong stored = last.next() ? last.value(0).toString().mid(prefix.size()).toLongLong() : 0;
        last.finish();
        const QString series = table + QLatin1Char(':') + prefix;
        run(m_draw, {stored, series});
        run(m_read, {series});
        const qlonglong serial = m_read.next() ? m_read.value(0).toLongLong() : 0;
        m_read.finish();
        return prefix + QString::number(serial).rightJustified(width, QLatin1Char('0'));
    }

    const KindDescription &m_kind;
    QSqlDatabase m_db;
    QList<const FieldDescription *> m_fields;
    QList<PersonBlockDescription::Column> m_personColumns;
    QSqlQuery m_today, m_person, m_draw, m_read, m_insertRecord, m_insertPerson;
    QHash<QString, QSqlQuery> m_last;
};

// The baseline saver: a writer's PlainSave on its connection.
test::SaverFactory PlainSaver(const KindDescription &kind)
{
    return [&kind](const QSqlDatabase &db) -> test::SaveRecord {
        auto plain = std::make_shared<PlainSave>(kind, db);
        return [plain](const RecordSnapshot &record, const QString &deptNo) { plain->save(record, deptNo); };
    };
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bilu::KindDescription *kind = &bilu::InquiryKind();
    if (!args.isEmpty() && !args.first().front().isDigit()) {
        const QString table = args.takeFirst().toUpper();
        const QList<const bilu::KindDescription *> kinds = bilu::RecordKinds();
        const auto found = std::find_if(kinds.begin(), kinds.end(), [&](const auto *k) { return k->table == table; });
        if (found == kinds.end()) {
            std::fprintf(stderr, "recordsave_bench: no record kind with the table %s\n", qPrintable(table));
            return 2;
        }
        kind = *found;
    }
    const int perWriter = args.isEmpty() ? 500 : args.first().toInt();
    constexpr int Writers = 8;

    int status = 0;
    {
        bilu::bench::BenchDatabase server(QStringLiteral("bench"), QStringLiteral("bilu_bench"));
        if (!server.ok())
            return 1;
        QSqlDatabase admin = server.db();
        bilu::PrepareDatabase(admin, bilu::EditionKind::Network);
        const bilu::ServerAddress address{server.socket(), server.name(), QStringLiteral("root"), QString()};

        // Each run numbers in a department of its own; the baseline's series are made first,
        // as the program makes a series at its first draw.
        double biluSaved = 0, biluSeconds = 0, plainSaved = 0, plainSeconds = 0;
        QStringList failures;
        for (int round = 0; round < 2; ++round) {
            const QString biluDept = QStringLiteral("32%1").arg(round * 2 + 1, 2, 10, QLatin1Char('0'));
            const QString plainDept = QStringLiteral("32%1").arg(round * 2 + 2, 2, 10, QLatin1Char('0'));
            const QString today = bilu::selectValue(admin, QStringLiteral("SELECT DATE_FORMAT(NOW(),'%Y%m%d')")).toString();
            const std::pair<QString, QString> series[] = {{kind->table, kind->numberPrefix.network},
                                                         {QStringLiteral("RYXX"), QString()}};
            for (const auto &[table, letters] : series)
                bilu::execSql(admin, QStringLiteral("INSERT IGNORE INTO BHXL (XLMC, DQXH) VALUES (?, 0)"),
                              {QStringLiteral("%1:%2%3%4").arg(table, letters, plainDept, today)});

            bilu::test::ConcurrentSaves bilu;
            bilu::test::ConcurrentSaves plain;
            const auto runBilu = [&] { return bilu::test::RunConcurrentSaves(*kind, address, Writers, perWriter, biluDept); };
            const auto runPlain = [&] {
                return bilu::test::RunConcurrentSaves(*kind, address, Writers, perWriter, plainDept, PlainSaver(*kind));
            };
            if (round == 0) {
                bilu = runBilu();
                plain = runPlain();
            } else {
                plain = runPlain();
                bilu = runBilu();
            }
            biluSaved += bilu.saved;
            biluSeconds += bilu.seconds;
            plainSaved += plain.saved;
            plainSeconds += plain.seconds;
            failures << bilu.errors << plain.errors;
        }
        const int rows =
            bilu::selectValue(admin, QStringLiteral("SELECT COUNT(DISTINCT BLBH) FROM %1").arg(kind->table)).toInt();
        const int persons = bilu::selectValue(admin, QStringLiteral("SELECT COUNT(DISTINCT RYBH) FROM RYXX")).toInt();
        const double biluRate = biluSaved / biluSeconds;
        const double plainRate = plainSaved / plainSeconds;
        std::printf("%s, %d writers x %d saves, twice: Bilu %.0f saved in %.2f s = %.0f saves/s; plain prepared statements "
                    "%.0f saved in %.2f s = %.0f saves/s; ratio %.2f\n",
                    qPrintable(kind->kindName), Writers, perWriter, biluSaved, biluSeconds, biluRate, plainSaved,
                    plainSeconds, plainRate, biluRate / plainRate);
        std::printf("%d distinct record numbers, %d distinct person numbers, %lld failures\n", rows, persons,
                    static_cast<long long>(failures.size()));
        if (!failures.isEmpty())
            std::printf("first failure: %s\n", qPrintable(failures.first()));
        const int total = int(biluSaved + plainSaved);
        status = failures.isEmpty() && rows == total && persons == (kind->hasPerson ? total : 0) ? 0 : 1;
    }
    return status;
}
