/*
 * Tests the service writers against the network fixture's server database: the login log on the
 * server and local databases, the per-user parameter update, dictionary item numbering, and
 * rollback when a writer fails. Before each test, WritersTest seeds one xtyhcs parameter row for
 * user 0101 with old version stamps. A successful write must move a stamp forward, and a refused
 * one must leave it alone. The codes helper reads back the lbbh codes of one zdxx list in
 * insertion order, so tests can compare the numbering a writer produced.
 */
#include "network_fixture.h"

#include "services/writers.h"

#include "platform/db/transaction.h"

using namespace bilu;

class WritersTest : public NetworkFixture
{
protected:
    // The base SetUp must run first because it provides the database this INSERT writes to. The
    // seeded stamps are deliberately old, so later checks can tell whether a writer touched them.
    void SetUp() override
    {
        NetworkFixture::SetUp();
        exec(QStringLiteral("INSERT INTO xtyhcs (yhbh, fontName, underline, xtcs_ver, zdxx_ver) "
                            "VALUES ('0101', '宋体', '1', '2000-01-01 00:00:00', '2000-01-01 00:00:00')"));
    }
    // Reads lbbh for every zdxx row of the given list, ordered by id so the result follows
    // insertion order rather than code order.
    QStringList codes(const QString &list)
    {
        QStringList out;
        for (const QSqlRecord &r : selectRows(server.connection(),
                                              QStringLiteral("SELECT lbbh FROM zdxx WHERE zdbh = ? ORDER BY id"), {list}))
            out << fieldText(r, QStringLiteral("lbbh"));
        return out;
    }
};

TEST_F(WritersTest, LoginLogRowsInBothDatabases)
{
    // The embedded quote must reach both DLRZ rows unchanged, which shows the name is stored as
    // data.
    Session().CurrentUserName = QStringLiteral("王'五");
    Session().LocalIP = QStringLiteral("192.168.1.20");
    ASSERT_TRUE(LogLoginServer());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DLRZ WHERE YHBH = '0101' AND YHMC = ? AND DLIP = ? AND dlrq IS NOT NULL"),
                    {QStringLiteral("王'五"), QStringLiteral("192.168.1.20")}),
              1);

    // Writing a placeholder file makes the data folder exist before CreateLocalDatabase runs.
    state.root.writeBytes(QStringLiteral("data/.keep"), {});
    QString error;
    ASSERT_TRUE(CreateLocalDatabase(&error)) << error.toStdString();
    ASSERT_TRUE(LogLoginLocal());
    const auto row = selectRow(GetLocalConnection(), QStringLiteral("SELECT * FROM DLRZ"));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(fieldText(*row, QStringLiteral("YHMC")), QStringLiteral("王'五"));
    // Nineteen characters is the length of a yyyy-MM-dd HH:mm:ss stamp, so the local log keeps the
    // login time to the second.
    EXPECT_EQ(fieldText(*row, QStringLiteral("dlrq")).size(), 19);
}

TEST_F(WritersTest, UpdateUserParamsWritesOnlyTheEditorSwitches)
{
    ASSERT_TRUE(UpdateUserParams({{QStringLiteral("fontName"), QStringLiteral("仿宋")}, {QStringLiteral("fontSize"), QStringLiteral("三号")}}));
    EXPECT_EQ(text(QStringLiteral("SELECT fontName FROM xtyhcs WHERE yhbh = '0101'")), QStringLiteral("仿宋"));
    EXPECT_EQ(text(QStringLiteral("SELECT fontsize FROM xtyhcs WHERE yhbh = '0101'")), QStringLiteral("三号"));
    // The text comparison works because stamps are written year first. Any stamp later than the
    // seeded one compares greater.
    EXPECT_GT(text(QStringLiteral("SELECT xtcs_ver FROM xtyhcs WHERE yhbh = '0101'")), QStringLiteral("2001"));

    // Putting the stamp back to its old value lets the checks below see whether any refused call
    // moved it.
    exec(QStringLiteral("UPDATE xtyhcs SET xtcs_ver = '2000-01-01 00:00:00' WHERE yhbh = '0101'"));
    // Each set is refused as a whole: a column outside the editor switches, a valid column mixed
    // with an unknown one, a key carrying extra SQL text in the column name, and an empty set.
    const QList<QList<std::pair<QString, QString>>> refused = {
        {{QStringLiteral("SJSC"), QStringLiteral("1")}},
        {{QStringLiteral("underline"), QStringLiteral("0")}, {QStringLiteral("nosuch"), QStringLiteral("1")}},
        {{QStringLiteral("underline='0', yhbh"), QStringLiteral("admin")}},
        {},
    };
    for (const auto &assignments : refused) {
        EXPECT_FALSE(UpdateUserParams(assignments));
    }
    // underline still holds the seeded value, so the mixed set wrote none of its assignments.
    EXPECT_EQ(text(QStringLiteral("SELECT underline FROM xtyhcs WHERE yhbh = '0101'")), QStringLiteral("1"));
    EXPECT_EQ(text(QStringLiteral("SELECT SJSC FROM xtyhcs WHERE yhbh = '0101'")), QString());
    EXPECT_TRUE(text(QStringLiteral("SELECT xtcs_ver FROM xtyhcs WHERE yhbh = '0101'")).startsWith(QStringLiteral("2000")));

    Session().CurrentUserNo = QStringLiteral("0202"); // no parameter row: nothing to update is a failure
    EXPECT_FALSE(UpdateUserParams({{QStringLiteral("underline"), QStringLiteral("0")}}));
}

TEST_F(WritersTest, AddDictItemNumbersNumerically)
{
    const QString list = QStringLiteral("FB XXXX-2020");
    for (int i = 1; i <= 11; ++i)
        ASSERT_TRUE(AddDictItem(list, QStringLiteral("项%1").arg(i)));
    // The first item gets the two-digit code 01 and each later one the largest numeric code plus
    // one. So 10 and 11 follow 9, where a text sort would have put 10 before 2.
    EXPECT_EQ(codes(list), (QStringList{QStringLiteral("01"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                        QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                                        QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11")}));
    // A text the user has already gets a new code in place of the old item; another
    // owner's codes count too.
    exec(QStringLiteral("INSERT INTO zdxx (zdbh, lbbh, lbmc, yhbh) VALUES (?, '20', '他人', '0202')"), {list});
    ASSERT_TRUE(AddDictItem(list, QStringLiteral("项1")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM zdxx WHERE zdbh = ? AND lbmc = '项1'"), {list}), 1);
    // The new code, 21, is one past the other owner's 20, not past this user's own highest code,
    // 11.
    EXPECT_EQ(text(QStringLiteral("SELECT lbbh FROM zdxx WHERE zdbh = ? AND lbmc = '项1'"), {list}), QStringLiteral("21"));
}

TEST_F(WritersTest, AFailureRollsBackEveryStatementOfTheWriterOnly)
{
    const QString list = QStringLiteral("FB THDD-2020");
    exec(QStringLiteral("INSERT INTO zdxx (zdbh, lbbh, lbmc, yhbh) VALUES (?, '01', '询问室', '0101')"), {list});
    exec(QStringLiteral("ALTER TABLE xtyhcs DROP COLUMN zdxx_ver")); // the stamp, the last statement, fails
    // Counted after the seed row, so the comparisons isolate what AddDictItem does.
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM zdxx"));

    EXPECT_FALSE(AddDictItem(list, QStringLiteral("新地点")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM zdxx")), before);
    // The pre-existing row of the same list and owner survives the failed call.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM zdxx WHERE lbmc = '询问室' AND yhbh = '0101'")), 1);

    // Inside a caller's transaction: the writer's statements go, the caller's stay.
    const QSqlDatabase shared = GetServerConnection();
    {
        // The writer runs while this transaction is open on the shared server connection. Its
        // rollback must undo only its own statements.
        Transaction caller(shared);
        execSql(shared, QStringLiteral("INSERT INTO DLRZ (YHBH) VALUES ('caller')"));
        EXPECT_FALSE(AddDictItem(list, QStringLiteral("新地点")));
        // Committing after the writer failed must still keep the caller's DLRZ insert.
        caller.commit();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DLRZ WHERE YHBH = 'caller'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM zdxx")), before);
    // The failure is reported only through the false return; no message is shown.
    EXPECT_EQ(state.messages.shown().size(), 0);
}
