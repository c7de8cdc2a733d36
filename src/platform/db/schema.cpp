/*
 * Builds the schema's DDL for SQLite or MariaDB from one table list and fingerprints it. It brings
 * a database up to that schema and keeps named notes beside the fingerprint. ensure compares the
 * recorded fingerprint with the current one. On a mismatch it plans missing tables and columns
 * from the live catalogue, then creates, alters, re-runs the index and trigger statements and
 * records the new fingerprint. A refusal for lack of rights becomes SchemaRightsError, naming what
 * the plan found missing.
 */
#include "platform/db/schema.h"

#include "platform/db/connection.h"
#include "platform/db/sql.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSet>
#include <QSqlRecord>

namespace bilu::schema {

QString IndexName(const QString &table, const QStringList &columns)
{
    // For example, "BLXX" with {"YHBH","THKSSJ"} gives "ix_blxx_yhbh_thkssj". Both parts are
    // lower-cased, so the name does not follow the spelling of the table.
    return QStringLiteral("ix_%1_%2").arg(table.toLower(), columns.join(QLatin1Char('_')).toLower());
}

namespace {

// Holds name/value rows: the "fingerprint" row and the notes.
const QString metaTable = QStringLiteral("bilu_schema");

bool included(In in, EditionKind edition)
{
    // In::Both always qualifies. Otherwise Network matches only the network edition, and
    // Standalone matches any other. For example, Standalone under Network gives (false) == (true),
    // which is false.
    return in == In::Both || (in == In::Network) == (edition == EditionKind::Network);
}

QString quoted(const QString &name)
{
    return QLatin1Char('`') + name + QLatin1Char('`');
}

// forAlter is set only for ALTER TABLE ADD COLUMN. Id and ChangeTime return early, so any
// defaultValue on them is dropped.
QString columnType(const Column &c, Engine engine, bool forAlter)
{
    const bool maria = engine == Engine::MariaDb;
    QString sql;
    switch (c.type) {
    case Type::Id:
        return maria ? QStringLiteral("INT NOT NULL AUTO_INCREMENT PRIMARY KEY")
                     : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case Type::Text:
        // A Text column without a length gets 100 characters in MariaDB. In SQLite, NOCASE makes
        // text comparisons ignore case there too.
        sql = maria ? QStringLiteral("VARCHAR(%1)").arg(c.length > 0 ? c.length : 100)
                    : QStringLiteral("TEXT COLLATE NOCASE");
        break;
    case Type::LongText: sql = maria ? QStringLiteral("LONGTEXT") : QStringLiteral("TEXT"); break;
    case Type::Integer: sql = QStringLiteral("INTEGER"); break;
    case Type::Real: sql = maria ? QStringLiteral("DOUBLE") : QStringLiteral("REAL"); break;
    case Type::Date: sql = maria ? QStringLiteral("DATE") : QStringLiteral("TEXT"); break;
    case Type::DateTime: sql = maria ? QStringLiteral("DATETIME") : QStringLiteral("TEXT"); break;
    case Type::ChangeTime:
        if (maria)
            return QStringLiteral("DATETIME NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP");
        // SQLite cannot add a column with a computed default; the triggers fill it then.
        return forAlter ? QStringLiteral("TEXT") : QStringLiteral("TEXT DEFAULT (datetime('now','localtime'))");
    case Type::Blob: sql = maria ? QStringLiteral("LONGBLOB") : QStringLiteral("BLOB"); break;
    }
    // Appended verbatim, since it is already an SQL literal.
    if (!c.defaultValue.isEmpty())
        sql += QStringLiteral(" DEFAULT ") + c.defaultValue;
    return sql;
}

QString indexName(const Table &t, const Index &i)
{
    return IndexName(t.name, i.columns);
}

QString indexStatement(const Table &t, const Index &i)
{
    QStringList cols;
    for (const QString &c : i.columns)
        cols << quoted(c);
    // For example: CREATE UNIQUE INDEX IF NOT EXISTS `ix_t_a_b` ON `T` (`a`,`b`). IF NOT EXISTS
    // lets ensure re-run it on present tables.
    return QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
        .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(), quoted(indexName(t, i)), quoted(t.name),
             cols.join(QLatin1Char(',')));
}

// SQLite has no ON UPDATE: a trigger stamps the row unless the update set the column.
QStringList changeTimeTriggers(const Table &t, Engine engine, EditionKind edition)
{
    QStringList out;
    // MariaDB keeps the column through ON UPDATE in its type, so it needs no triggers.
    if (engine != Engine::Sqlite)
        return out;
    for (const Column &c : t.columns) {
        if (c.type != Type::ChangeTime || !included(c.in, edition))
            continue;
        // IS treats two NULLs as equal. So an update that leaves the column as it was, NULL
        // included, gets stamped, while an update that sets the column keeps the value it set.
        out << QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER UPDATE ON %2 FOR EACH ROW "
                              "WHEN NEW.%3 IS OLD.%3 BEGIN UPDATE %2 SET %3=datetime('now','localtime') "
                              "WHERE rowid=NEW.rowid; END")
                   .arg(quoted(QStringLiteral("trg_%1_%2").arg(t.name.toLower(), c.name.toLower())),
                        quoted(t.name), quoted(c.name));
        // Needed chiefly for columns added by ALTER, which carry no default. For created columns,
        // the default already fills it unless the insert gives NULL.
        out << QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER INSERT ON %2 FOR EACH ROW "
                              "WHEN NEW.%3 IS NULL BEGIN UPDATE %2 SET %3=datetime('now','localtime') "
                              "WHERE rowid=NEW.rowid; END")
                   .arg(quoted(QStringLiteral("trg_%1_%2_new").arg(t.name.toLower(), c.name.toLower())),
                        quoted(t.name), quoted(c.name));
    }
    return out;
}

QString fingerprint(EditionKind edition, Engine engine)
{
    // Any change in a column, type, default, index, trigger, edition filter or engine changes the
    // hash. The 40 hex characters fit the VARCHAR(50) value column.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const Table &t : tables()) {
        if (!included(t.in, edition))
            continue;
        for (const QString &s : createStatements(t, engine, edition))
            hash.addData(s.toUtf8());
    }
    return QString::fromLatin1(hash.result().toHex());
}

// Existing tables and their columns, names lower-cased for SQLite (whose names ignore case).
QHash<QString, QSet<QString>> existingColumns(const QSqlDatabase &db, Engine engine)
{
    QHash<QString, QSet<QString>> out;
    if (engine == Engine::MariaDb) {
        QSqlQuery q = execSql(db, QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME FROM information_schema.COLUMNS "
                                                 "WHERE TABLE_SCHEMA = DATABASE()"));
        while (q.next())
            out[q.value(0).toString()].insert(q.value(1).toString().toLower());
        return out;
    }
    QStringList names;
    QSqlQuery q = execSql(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
    while (q.next())
        names << q.value(0).toString();
    for (const QString &name : names) {
        QSqlQuery info = execSql(db, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(name)));
        // Lower-cased key, matching the lower-cased lookup that ensure makes for SQLite.
        QSet<QString> &cols = out[name.toLower()];
        while (info.next())
            cols.insert(info.value(1).toString().toLower());
    }
    return out;
}

// The fingerprint the database records; empty when it records none or the record cannot
// be read (a new database has no table for it yet).
QString recordedFingerprint(const QSqlDatabase &db)
{
    try {
        return selectValue(db, QStringLiteral("SELECT `value` FROM `bilu_schema` WHERE `name` = 'fingerprint'")).toString();
    } catch (const DbError &) {
        return {};
    }
}

// MariaDB's refusals of a command, a table, a column or a database to the account.
bool refusedForLackOfRights(const DbError &e)
{
    static const QStringList codes{QStringLiteral("1044"), QStringLiteral("1142"), QStringLiteral("1143"),
                                   QStringLiteral("1227")};
    // nativeCode is compared as text against these codes.
    return codes.contains(e.nativeCode());
}

} // namespace

bool Table::has(const QString &column) const
{
    for (const Column &c : columns) {
        // Case-insensitive, unlike findTable, which needs the exact spelling.
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

const Table *findTable(const QString &name)
{
    for (const Table &t : tables()) {
        if (t.name == name)
            return &t;
    }
    return nullptr;
}

QStringList RecordListIndexColumns(const QString &table)
{
    if (const Table *t = findTable(table)) {
        for (const Index &i : t->indexes) {
            // The first index with more than two columns that starts with YHBH, id. A bare (YHBH,
            // id) index does not count.
            if (i.columns.size() > 2 && i.columns.at(0) == QLatin1String("YHBH") && i.columns.at(1) == QLatin1String("id"))
                return i.columns;
        }
    }
    return {};
}

QStringList createStatements(const Table &table, Engine engine, EditionKind edition)
{
    QStringList defs;
    for (const Column &c : table.columns) {
        if (included(c.in, edition))
            defs << quoted(c.name) + QLatin1Char(' ') + columnType(c, engine, false);
    }
    QString create = QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(quoted(table.name), defs.join(QStringLiteral(", ")));
    if (engine == Engine::MariaDb)
        create += QStringLiteral(" ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci");
    // The CREATE TABLE statement comes first; ensure relies on this when it skips it with mid(1)
    // for tables that exist.
    QStringList out{create};
    for (const Index &i : table.indexes)
        out << indexStatement(table, i);
    out << changeTimeTriggers(table, engine, edition);
    return out;
}

Outcome ensure(const QSqlDatabase &db, EditionKind edition)
{
    const Engine engine = engineOf(db);
    const bool maria = engine == Engine::MariaDb;
    const QString print = fingerprint(edition, engine);
    // A match means no statement runs and the Outcome stays empty, so a data-only account passes.
    if (recordedFingerprint(db) == print)
        return {};

    // What this database lacks, found before any change so that a refusal can name it.
    const QHash<QString, QSet<QString>> existing = existingColumns(db, engine);
    QList<const Table *> toCreate;
    QList<QPair<const Table *, const Column *>> toAdd;
    QList<const Table *> present;
    for (const Table &t : tables()) {
        if (!included(t.in, edition))
            continue;
        // Looked up by exact name in MariaDB and by lower-cased name in SQLite, matching how
        // existingColumns keyed them.
        const auto found = existing.constFind(maria ? t.name : t.name.toLower());
        if (found == existing.cend()) {
            toCreate << &t;
            continue;
        }
        present << &t;
        for (const Column &c : t.columns) {
            // Columns compare lower-cased, so a column differing only in case is not added again.
            if (included(c.in, edition) && !found->contains(c.name.toLower()))
                toAdd << qMakePair(&t, &c);
        }
    }

    Outcome outcome;
    try {
        // Created before anything else, so that the fingerprint can be stored at the end.
        execSql(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2 %3 PRIMARY KEY, %4 %3)")
                        .arg(quoted(metaTable), quoted(QStringLiteral("name")),
                             maria ? QStringLiteral("VARCHAR(50)") : QStringLiteral("TEXT"), quoted(QStringLiteral("value"))));
        for (const Table *t : toCreate) {
            for (const QString &s : createStatements(*t, engine, edition))
                execSql(db, s);
            outcome.createdTables << t->name;
        }
        // Columns are added before the index statements of present tables run, so an index on a
        // new column finds it.
        for (const auto &[t, c] : toAdd) {
            execSql(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                            .arg(quoted(t->name), quoted(c->name), columnType(*c, engine, true)));
            outcome.addedColumns << t->name + QLatin1Char('.') + c->name;
        }
        for (const Table *t : present) {
            // mid(1) skips CREATE TABLE and re-issues only the index and trigger statements; IF
            // NOT EXISTS makes existing ones no-ops.
            for (const QString &s : createStatements(*t, engine, edition).mid(1))
                execSql(db, s);
        }
        // Delete then insert, rather than an engine-specific upsert, so the same two statements
        // serve both engines.
        execSql(db, QStringLiteral("DELETE FROM `bilu_schema` WHERE `name` = 'fingerprint'"));
        execSql(db, QStringLiteral("INSERT INTO `bilu_schema` (`name`, `value`) VALUES ('fingerprint', ?)"), {print});
    } catch (const DbError &e) {
        if (!refusedForLackOfRights(e))
            throw;
        QStringList missingTables;
        // The meta table counts as missing only if the catalogue read before any change lacked it.
        if (!existing.contains(maria ? metaTable : metaTable.toLower()))
            missingTables << metaTable;
        for (const Table *t : toCreate)
            missingTables << t->name;
        QStringList missingColumns;
        for (const auto &[t, c] : toAdd)
            missingColumns << t->name + QLatin1Char('.') + c->name;
        // The lists come from the plan made before any change, so a table created before the
        // refusal still appears. With both lists empty, only the fingerprint differed.
        throw SchemaRightsError(e, missingTables, missingColumns);
    }
    return outcome;
}

QStringList noteNames(const QSqlDatabase &db, const QString &prefix)
{
    const QString condition = Dialect(engineOf(db)).like(QStringLiteral("`name`"));
    // Matches names starting with prefix through the dialect's LIKE, with the prefix bound as a
    // value.
    QSqlQuery q = execSql(db, QStringLiteral("SELECT `name` FROM `bilu_schema` WHERE ") + condition, {likePrefix(prefix)});
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

void addNotes(const QSqlDatabase &db, const QStringList &names)
{
    // Without names no statement runs; VALUES with no rows would not be valid SQL.
    if (names.isEmpty())
        return;
    QVariantList values;
    for (const QString &name : names)
        values << name;
    // One "(?, '')" per name. For example, two names give "VALUES (?, ''), (?, '')" bound to both.
    // Since name is the primary key, a name already present makes the whole insert fail.
    const QStringList rows(names.size(), QStringLiteral("(?, '')"));
    execSql(db, QStringLiteral("INSERT INTO `bilu_schema` (`name`, `value`) VALUES ") + rows.join(QStringLiteral(", ")), values);
}

} // namespace bilu::schema
