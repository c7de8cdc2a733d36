// Stored reports on both databases: numbers per edition and day, changes and deletes under
// the owner rule, and numbers drawn by stations saving at once on one server.
#include "../parties_fixture.h"

#include "parties/reports/reportstore.h"

#include "platform/db/connection.h"
#include "services/installation.h"

#include "support/mariadb.h"
#include "support/stations.h"

#include <memory>

using namespace bilu;

namespace {

// A fixture built anew for every test and edition: the session is declared first so it is
// constructed before the store, whose constructor takes the session's database. officer and other
// share the code "3201", the same code prefix() puts into network numbers.
class ReportRows : public ::testing::TestWithParam<EditionKind>
{
protected:
    test::PartySession session{GetParam()};
    ReportStore store{session.db(), GetParam()};
    ReportUser officer{QStringLiteral("u1"), QStringLiteral("3201")};
    ReportUser other{QStringLiteral("u2"), QStringLiteral("3201")};
    ReportUser admin{QStringLiteral("admin"), QStringLiteral("3201")};

    // Builds the expected number without its serial. It is "WS", then "3201" on the network
    // edition only, then the database's own day. The local test below checks 13 characters for a
    // full number: "WS", an eight-character day and "001". The network form is 17 characters, and
    // its serial starts at position 15.
    QString prefix() const
    {
        return QStringLiteral("WS") + (session.network() ? QStringLiteral("3201") : QString())
               + DatabaseToday(session.db(), Edition(GetParam()).dialect());
    }
};

// The two reports have different owners but still get serials 001 and 002. Serials therefore do
// not restart per user.
TEST_P(ReportRows, NumbersRunPerDayAndDepartmentFromOne)
{
    // The explicit length 22 keeps the zero byte and the text after it, which a plain C-string
    // constructor would cut at the zero.
    const QByteArray doc("BDOC-bytes\0with a zero", 22);
    // The text triple is {WJM, WH, BZ}, as the loads below read it back. A quote in the name and
    // brackets in WH must come back unchanged.
    const StoredReport first = store.insert(QStringLiteral("QY1"), {QStringLiteral("报告'一"), QStringLiteral("X字[1]号"), {}}, doc, officer);
    const StoredReport second = store.insert(QStringLiteral("QY2"), {QStringLiteral("报告二"), {}, QStringLiteral("备注")}, {}, other);
    EXPECT_EQ(first.XH, prefix() + QStringLiteral("001"));
    EXPECT_EQ(second.XH, prefix() + QStringLiteral("002"));
    // Only the local number has a fixed length; the network one adds the four-character code.
    if (!session.network()) {
        EXPECT_EQ(first.XH.size(), 13);
    }
    EXPECT_NE(first.id, second.id);

    const std::optional<StoredReport> loaded = store.loadByNumber(first.XH);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->id, first.id);
    EXPECT_EQ(loaded->QYBH, QStringLiteral("QY1"));
    EXPECT_EQ(loaded->texts.WJM, QStringLiteral("报告'一"));
    EXPECT_EQ(loaded->texts.WH, QStringLiteral("X字[1]号"));
    EXPECT_EQ(loaded->YHBH, QStringLiteral("u1"));
    EXPECT_EQ(loaded->WJNR, doc);
    EXPECT_FALSE(loaded->CJSJ.isEmpty());
    EXPECT_EQ(store.loadById(second.id)->texts.BZ, QStringLiteral("备注"));
    // '%' is an SQL wildcard, so this miss shows a number is matched exactly, not as a pattern.
    EXPECT_FALSE(store.loadByNumber(QStringLiteral("WS%")));
    EXPECT_FALSE(store.loadByNumber(QString()));
}

TEST_P(ReportRows, ADaysSerialsRunOutWithARefusal)
{
    // The day's last serial is taken: the next report is refused, never numbered into the date.
    execSql(session.db(), QStringLiteral("INSERT INTO WSBG (XH, YHBH) VALUES (?, 'u1')"), {prefix() + QStringLiteral("999")});
    // The refused insert must leave no row: the count stays at the one row put in by hand.
    EXPECT_THROW(store.insert(QStringLiteral("QY1"), {}, {}, officer), Error);
    EXPECT_EQ(session.count(QStringLiteral("SELECT COUNT(*) FROM WSBG")), 1);
}

TEST_P(ReportRows, OnlyTheOwnerOrAdminChangesOrDeletes)
{
    const StoredReport mine = store.insert(QStringLiteral("QY1"), {QStringLiteral("原名"), {}, {}}, "old", officer);

    // Sharing the code "3201" with the owner gives other no right to change the report.
    EXPECT_FALSE(store.mayChange(mine.id, other));
    EXPECT_THROW(store.change(mine.id, {QStringLiteral("他人改"), {}, {}}, "theirs", other), Error);
    EXPECT_THROW(store.remove(mine.id, other), Error);
    EXPECT_EQ(store.loadById(mine.id)->texts.WJM, QStringLiteral("原名"));

    store.change(mine.id, {QStringLiteral("本人改"), QStringLiteral("文号"), QStringLiteral("注")}, "mine", officer);
    store.change(mine.id, {QStringLiteral("本人改"), QStringLiteral("文号"), QStringLiteral("注")}, "mine", officer); // unchanged values still count
    // The admin may overwrite a report owned by u1. This last change is the one the checks below
    // read back.
    store.change(mine.id, {QStringLiteral("管理员改"), {}, {}}, "admin's", admin);
    const StoredReport changed = *store.loadById(mine.id);
    EXPECT_EQ(changed.texts.WJM, QStringLiteral("管理员改"));
    EXPECT_EQ(changed.WJNR, QByteArray("admin's"));
    // Number, enterprise and owner stay.
    EXPECT_EQ(changed.XH, mine.XH);
    EXPECT_EQ(changed.QYBH, QStringLiteral("QY1"));
    EXPECT_EQ(changed.YHBH, QStringLiteral("u1"));

    // A report gone: the change and the delete fail.
    store.remove(mine.id, officer);
    EXPECT_FALSE(store.loadById(mine.id));
    // Once the report is removed, both a change by its owner and a remove by the admin throw.
    EXPECT_THROW(store.change(mine.id, {}, {}, officer), Error);
    EXPECT_THROW(store.remove(mine.id, admin), Error);

    const StoredReport theirs = store.insert(QStringLiteral("QY1"), {}, {}, other);
    EXPECT_TRUE(store.mayChange(theirs.id, admin));
    store.remove(theirs.id, admin);
    // The count is zero: the admin's delete of other's report went through, as did the owner's
    // earlier delete.
    EXPECT_EQ(session.count(QStringLiteral("SELECT COUNT(*) FROM WSBG")), 0);
}

// Instantiates every ReportRows test once for each edition this macro supplies as the parameter.
BILU_PARTIES_BOTH_EDITIONS(ReportRows);

} // namespace

// Six writers each save ten reports at once through their own connection. There are then 60
// distinct numbers, and the highest serial is 60. Serials start at 1, so on one day they fill 1 to
// 60 with none repeated and none skipped.
TEST(ConcurrentReports, StationsSavingAtOnceNeverShareANumber)
{
    test::TestDatabase server;
    // The server's tables are prepared for the network edition before any station connects.
    PrepareDatabase(server.connection(), EditionKind::Network);
    const ServerAddress address{server.socket(), server.name(), test::TestDatabase::user(), QString()};
    constexpr int Writers = 6;
    constexpr int PerWriter = 10;
    // The factory runs per station with that station's own connection. The store is held in a
    // shared_ptr so the returned work still owns it after the factory returns.
    const test::StationsRun run = test::RunStations(address, Writers, [&](int w, const QSqlDatabase &db) -> test::StationWork {
        auto store = std::make_shared<ReportStore>(db, EditionKind::Network);
        return [store, w](const test::StationReport &) {
            // The users are u0 to u5, all under "3201", so every writer draws from the same day's
            // sequence.
            const ReportUser user{QStringLiteral("u%1").arg(w), QStringLiteral("3201")};
            for (int i = 0; i < PerWriter; ++i)
                store->insert(QStringLiteral("QY"), {QStringLiteral("r%1-%2").arg(w).arg(i), {}, {}}, "doc", user);
        };
    });
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join(QStringLiteral("; ")).toStdString();
    const QSqlDatabase db = server.connection();
    EXPECT_EQ(selectValue(db, QStringLiteral("SELECT COUNT(DISTINCT XH) FROM WSBG")).toInt(), Writers * PerWriter);
    // SUBSTR from position 15 skips "WS", "3201" and the eight-character day. What remains is the
    // serial; for example "…060" casts to 60.
    EXPECT_EQ(selectValue(db, QStringLiteral("SELECT MAX(CAST(SUBSTR(XH, 15) AS SIGNED)) FROM WSBG")).toInt(), Writers * PerWriter);
}
