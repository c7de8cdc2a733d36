/*
 * Runs schema::ensure on a fresh database of each engine. It checks that ensure creates an
 * edition's tables once and later changes nothing. It checks that ensure upgrades older tables by
 * adding missing columns and the record list index while keeping their rows. The remaining tests
 * check properties of the created tables: where the upload flag sits, a change time the database
 * itself maintains, and unique numbers. tablesOf derives each edition's expected table list from
 * schema::tables(), in its order.
 */
#include "engine_fixture.h"

#include "platform/db/schema.h"
#include "platform/db/sql.h"

#include <QSqlRecord>

using namespace bilu;

namespace {

// A Both table belongs to every edition. Otherwise In::Network tables belong to the network
// edition and all others to standalone.
QStringList tablesOf(EditionKind edition)
{
    QStringList names;
    for (const schema::Table &t : schema::tables()) {
        if (t.in == schema::In::Both || (t.in == schema::In::Network) == (edition == EditionKind::Network))
            names << t.name;
    }
    return names;
}

} // namespace

class Schema : public EngineTest
{
};
BILU_BOTH_ENGINES(Schema);

TEST_P(Schema, CreatesEveryTableOnceThenLeavesTheDatabaseAlone)
{
    // The network edition runs first on the empty database, so only its outcome can be compared
    // with a full table list. The standalone run that follows finds most tables already made.
    for (EditionKind edition : {EditionKind::Network, EditionKind::Standalone}) {
        SCOPED_TRACE(edition == EditionKind::Network ? "network" : "standalone");
        const schema::Outcome first = schema::ensure(db(), edition);
        if (edition == EditionKind::Network) {
            EXPECT_EQ(first.createdTables, tablesOf(edition));
        }
        const schema::Outcome again = schema::ensure(db(), edition);
        EXPECT_TRUE(again.createdTables.isEmpty());
        EXPECT_TRUE(again.addedColumns.isEmpty());
    }
}

TEST_P(Schema, UpgradesAnOlderTableAndKeepsItsRows)
{
    // An older DLRZ without the DLIP column, holding one row that must survive the upgrade.
    execSql(db(), QStringLiteral("CREATE TABLE DLRZ (id INTEGER PRIMARY KEY, YHBH VARCHAR(20))"));
    execSql(db(), QStringLiteral("INSERT INTO DLRZ (id, YHBH) VALUES (1, 'u1')"));

    const schema::Outcome outcome = schema::ensure(db(), EditionKind::Standalone);
    EXPECT_FALSE(outcome.createdTables.contains(QStringLiteral("DLRZ")));
    EXPECT_TRUE(outcome.addedColumns.contains(QStringLiteral("DLRZ.DLIP")));
    EXPECT_EQ(selectValue(db(), QStringLiteral("SELECT YHBH FROM DLRZ WHERE id = 1")).toString(), QStringLiteral("u1"));
    // execSql throws DbError on failure, as the last test shows, so this update proves DLIP really
    // exists.
    execSql(db(), QStringLiteral("UPDATE DLRZ SET DLIP = ? WHERE id = 1"), {QStringLiteral("10.0.0.1")});
}

TEST_P(Schema, RecordTablesDifferOnlyInTheUploadFlag)
{
    // The network edition runs on MariaDB and standalone on SQLite. Only the standalone BLXX
    // carries SCBJ, and BLXX_CSBL never does.
    schema::ensure(db(), GetParam() == Engine::MariaDb ? EditionKind::Network : EditionKind::Standalone);
    const bool local = GetParam() == Engine::Sqlite;
    EXPECT_EQ(db().record(QStringLiteral("BLXX")).contains(QStringLiteral("SCBJ")), local);
    EXPECT_FALSE(db().record(QStringLiteral("BLXX_CSBL")).contains(QStringLiteral("SCBJ")));
    EXPECT_TRUE(db().record(QStringLiteral("BLXX_CSBL")).contains(QStringLiteral("CSWH")));
}

TEST_P(Schema, RecordTablesOfAnOlderDatabaseGainTheirListIndex)
{
    const bool maria = GetParam() == Engine::MariaDb;
    const EditionKind edition = maria ? EditionKind::Network : EditionKind::Standalone;
    // Lists a table's index names from each engine's own catalogue.
    const auto indexes = [&](const QString &table) {
        QStringList names;
        const QString sql = maria ? QStringLiteral("SELECT DISTINCT INDEX_NAME FROM information_schema.STATISTICS "
                                                   "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?")
                                  : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?");
        for (const QSqlRecord &r : selectRows(db(), sql, {table}))
            names << r.value(0).toString();
        return names;
    };
    const QStringList recordTables{QStringLiteral("BLXX"), QStringLiteral("BLXX_CSBL"), QStringLiteral("BLXX_JCBL"),
                                   QStringLiteral("BLXX_KYBL"), QStringLiteral("BLXX_TZBL")};
    schema::ensure(db(), edition);
    for (const QString &table : recordTables) {
        const QStringList columns = schema::RecordListIndexColumns(table);
        // Every record table's list index starts with the same five columns and has at least one
        // more.
        ASSERT_GE(columns.size(), 6) << table.toStdString();
        EXPECT_EQ(columns.mid(0, 5), (QStringList{"YHBH", "id", "BLBH", "THKSSJ", "THJSSJ"}));
        const QString name = schema::IndexName(table, columns);
        // An older database: the index missing and the schema recorded as it was then.
        execSql(db(), maria ? QStringLiteral("DROP INDEX `%1` ON `%2`").arg(name, table) : QStringLiteral("DROP INDEX `%1`").arg(name));
        EXPECT_FALSE(indexes(table).contains(name));
    }
    // With the recorded fingerprint changed, the next ensure must restore every dropped index.
    execSql(db(), QStringLiteral("UPDATE bilu_schema SET `value` = 'older' WHERE `name` = 'fingerprint'"));
    schema::ensure(db(), edition);
    for (const QString &table : recordTables)
        EXPECT_TRUE(indexes(table).contains(schema::IndexName(table, schema::RecordListIndexColumns(table)))) << table.toStdString();
    // Tables outside the record set get no list index columns.
    EXPECT_TRUE(schema::RecordListIndexColumns(QStringLiteral("YHXX")).isEmpty());
}

TEST_P(Schema, ChangeTimeIsKeptByTheDatabase)
{
    schema::ensure(db(), EditionKind::Network);
    // GXSJ is left out of the insert, yet the database must fill it.
    execSql(db(), QStringLiteral("INSERT INTO zdxx (zdbh, lbbh, lbmc, yhbh) VALUES ('K', '01', 'a', 'admin')"));
    const QString inserted = selectValue(db(), QStringLiteral("SELECT GXSJ FROM zdxx")).toString();
    EXPECT_FALSE(inserted.isEmpty());

    execSql(db(), QStringLiteral("UPDATE zdxx SET GXSJ = '2000-01-01 00:00:00'"));
    EXPECT_EQ(fieldText(*selectRow(db(), QStringLiteral("SELECT GXSJ FROM zdxx")), QStringLiteral("GXSJ")),
              QStringLiteral("2000-01-01 00:00:00"));
    // Changing another column must move GXSJ past the value written explicitly just before.
    execSql(db(), QStringLiteral("UPDATE zdxx SET lbmc = 'b'"));
    const QString changed = fieldText(*selectRow(db(), QStringLiteral("SELECT GXSJ FROM zdxx")), QStringLiteral("GXSJ"));
    EXPECT_GT(changed, QStringLiteral("2000-01-01 00:00:00"));
    EXPECT_EQ(changed.size(), 19); // "yyyy-MM-dd hh:mm:ss", compared as text by the synchronisation
}

TEST_P(Schema, NumbersAreUnique)
{
    schema::ensure(db(), EditionKind::Standalone);
    execSql(db(), QStringLiteral("INSERT INTO RYXX (RYBH) VALUES ('P1')"));
    // A second RYBH of the same value must be rejected with DbError.
    EXPECT_THROW(execSql(db(), QStringLiteral("INSERT INTO RYXX (RYBH) VALUES ('P1')")), DbError);
}
