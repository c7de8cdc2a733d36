// Sharing and handing over inquiry records on a real server with several officers: what
// each of them sees and may change, the list's filters, and the receive that moves a
// record in one transaction.
#include "admin/admin_fixture.h"

#include "app/screens.h"

#include "records/editors/contentviewer.h"
#include "records/sharing/grantstore.h"
#include "records/sharing/grantwindows.h"

#include "core/clock.h"
#include "platform/db/sql.h"
#include "widgets/screenregistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace bilu;
using test::AdminWorld;
using test::OpenForm;

namespace {

const QDateTime Now(QDate(2026, 12, 14), QTime(10, 0));

// Officers u1, u10 and u2, each with records; the clock stands at Now.
class GrantWorld : public AdminWorld
{
public:
    // Builds the shared fixture on the network edition. A1 and A2 belong to u1 and B1 to u2. The
    // two zdxx rows give u1 a category of his own and give u2 one that u1's categories() must not
    // return. The constructor ends with as("u1"), so every test starts acting as u1.
    GrantWorld() : AdminWorld(EditionKind::Network)
    {
        // The clock is set before any row is written, so each record's CJSJ and every date default
        // in the screens follow the fixed Now.
        setClock([] { return Now; });
        // A2's name holds %, _ and an apostrophe. The name filter test uses them to show that LIKE
        // wildcards and quotes are matched as plain characters.
        record(QStringLiteral("A1"), QStringLiteral("张三的询问笔录"), QStringLiteral("u1"), QStringLiteral("询问笔录"));
        record(QStringLiteral("A2"), QStringLiteral("100%_李四's笔录"), QStringLiteral("u1"), QStringLiteral("讯问笔录"));
        record(QStringLiteral("B1"), QStringLiteral("王五的询问笔录"), QStringLiteral("u2"), QStringLiteral("询问笔录"));
        exec(QStringLiteral("INSERT INTO zdxx (zdbh, lbbh, lbmc, yhbh, sfyx) VALUES "
                            "('FB BLLB-2020', '92', '讯问笔录', 'u1', 1), ('FB BLLB-2020', '93', '别人的类别', 'u2', 1)"));
        as(QStringLiteral("u1"));
    }
    // Clears the clock again so that the fixed Now does not carry over into later tests run in the
    // same process.
    ~GrantWorld() { setClock({}); }

    // Writes one BLXX row with thlx set to the same text as the category and SFJM set to 0. The
    // content is two lines joined by CRLF, which the viewer test later expects split into two
    // lines.
    void record(const QString &number, const QString &name, const QString &owner, const QString &category) const
    {
        exec(QStringLiteral("INSERT INTO BLXX (BLBH, BLMC, BLLB, thlx, YHBH, THNR, SFJM, CJSJ) VALUES (?, ?, ?, ?, ?, ?, 0, ?)"),
             {number, name, category, category, owner, QStringLiteral("问：你好？\r\n答：好。"), Now});
    }
    // Only the session's current user changes. A store built before this call keeps acting for the
    // earlier user.
    void as(const QString &user) const { Session().CurrentUserNo = user; }
    // Builds a fresh store on each call, bound to whoever CurrentUserNo names at that moment. This
    // is why tests call w.store(...) again after every as().
    GrantStore store(const GrantKind &kind) const
    {
        return GrantStore(kind, edition().connection(), edition().dialect(), Session().CurrentUserNo);
    }
    // A grant made by the current user; its id.
    QString grant(const GrantKind &kind, const QString &record, const QString &scope, bool valid = true) const
    {
        // The validity runs from 2026-12-01 to 2027-06-01, which brackets Now. The returned id is
        // MAX(id) of the kind's table, so it is the new grant only while no other row was added
        // after the save.
        GrantDraft d;
        d.recordNo = record;
        d.scope = scope;
        d.validFrom = QDate(2026, 12, 1);
        d.validTo = QDate(2027, 6, 1);
        d.valid = valid;
        EXPECT_EQ(store(kind).save(d), GrantStore::Outcome::Done);
        return text(QStringLiteral("SELECT MAX(id) FROM %1").arg(kind.table));
    }
    // Moves a grant's time (the database stamps it with its own clock).
    void stamp(const GrantKind &kind, const QString &id, const QDateTime &when) const
    {
        // Grants are stamped by the database's own clock on save, so a direct UPDATE is the only
        // way to give a grant a chosen day for the date filters.
        exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = ?").arg(kind.table, kind.timeColumn), {when, id});
    }
    QStringList seen(const GrantKind &kind, GrantFilter filter = {}) const
    {
        QStringList out;
        // Renders each search row as "record/creator", for example "A2/u1". The expectations
        // therefore check the order of the rows as well as their membership.
        for (const QSqlRecord &row : store(kind).search(filter))
            out << fieldText(row, QStringLiteral("blbh")) + QLatin1Char('/') + fieldText(row, QStringLiteral("yhbh"));
        return out;
    }
    QStringList picked(const GrantKind &kind, GrantFilter filter = {}) const
    {
        QStringList out;
        // Lists only the record numbers that records() offers to the record picker for the current
        // user.
        for (const QSqlRecord &row : store(kind).records(filter))
            out << fieldText(row, QStringLiteral("BLBH"));
        return out;
    }
    QString owner(const QString &record) const
    {
        // Reads the record's current owner. The receive tests use it to check whether a record
        // moved.
        return text(QStringLiteral("SELECT YHBH FROM BLXX WHERE BLBH = ?"), {record});
    }
};

} // namespace

TEST(Grants, ScopeNamesOnlyWholeBracketedNumbers)
{
    // A scope is a comma-joined list of bracketed user numbers. A user is named only by a whole
    // bracket, so "[u10]" does not name u1, a bare "u1" names nobody, and an empty scope names no
    // one, not even an empty user.
    EXPECT_TRUE(ScopeNamesUser(QStringLiteral("[u1],[u2]"), QStringLiteral("u2")));
    EXPECT_TRUE(ScopeNamesUser(QStringLiteral("[u10],[u1]"), QStringLiteral("u1")));
    EXPECT_FALSE(ScopeNamesUser(QStringLiteral("[u10]"), QStringLiteral("u1")));
    EXPECT_FALSE(ScopeNamesUser(QStringLiteral("u1"), QStringLiteral("u1")));
    EXPECT_FALSE(ScopeNamesUser(QString(), QString()));
}

TEST(Grants, ASaveWritesTheColumnsAndOnlyTheCreatorOrAdminChangesAShare)
{
    GrantWorld w;
    const QString id = w.grant(ShareGrant(), QStringLiteral("A1"), QStringLiteral("[u2],[u10]"));
    const std::optional<QSqlRecord> row = selectRow(w.db(), QStringLiteral("SELECT * FROM blxx_fxgx WHERE id = ?"), {id});
    ASSERT_TRUE(row);
    EXPECT_EQ(fieldText(*row, QStringLiteral("blbh")), QStringLiteral("A1"));
    EXPECT_EQ(fieldText(*row, QStringLiteral("fxfw")), QStringLiteral("[u2],[u10]"));
    EXPECT_EQ(fieldText(*row, QStringLiteral("yxkssj")), QStringLiteral("2026-12-01"));
    EXPECT_EQ(fieldText(*row, QStringLiteral("yxjssj")), QStringLiteral("2027-06-01"));
    EXPECT_EQ(fieldText(*row, QStringLiteral("yhbh")), QStringLiteral("u1"));
    EXPECT_EQ(fieldText(*row, QStringLiteral("sfyx")), QStringLiteral("1"));
    // Neither fxsj nor cjsj is part of the draft, so both are filled by the save itself.
    EXPECT_FALSE(row->value(QStringLiteral("fxsj")).isNull());
    EXPECT_FALSE(row->value(QStringLiteral("cjsj")).isNull());

    // The draft tries to move the share to B1, empty its scope, reverse its dates and clear its
    // flag. The expected row shows the record stays A1 while every other field is written exactly
    // as given, reversed dates included.
    GrantDraft change{id, QStringLiteral("B1"), QString(), QDate(2027, 1, 1), QDate(2026, 1, 1), false};
    // A colleague named in it changes nothing; the creator and admin change scope,
    // validity and flag, never the record.
    w.as(QStringLiteral("u2"));
    // u2 is named in the scope but did not create the share, so save and cancel both return
    // NotOwner and the stored scope is untouched.
    EXPECT_EQ(w.store(ShareGrant()).save(change), GrantStore::Outcome::NotOwner);
    EXPECT_EQ(w.store(ShareGrant()).cancel(id), GrantStore::Outcome::NotOwner);
    EXPECT_EQ(w.text(QStringLiteral("SELECT fxfw FROM blxx_fxgx WHERE id = ?"), {id}), QStringLiteral("[u2],[u10]"));
    w.as(QStringLiteral("u1"));
    EXPECT_EQ(w.store(ShareGrant()).save(change), GrantStore::Outcome::Done);
    EXPECT_EQ(w.text(QStringLiteral("SELECT CONCAT(blbh, '|', fxfw, '|', yxkssj, '|', yxjssj, '|', sfyx) FROM blxx_fxgx "
                                    "WHERE id = ?"),
                     {id}),
              QStringLiteral("A1||2027-01-01|2026-01-01|0"));
    // admin did not create the share, yet both save and cancel succeed.
    w.as(QStringLiteral("admin"));
    change.valid = true;
    EXPECT_EQ(w.store(ShareGrant()).save(change), GrantStore::Outcome::Done);
    EXPECT_EQ(w.store(ShareGrant()).cancel(id), GrantStore::Outcome::Done);
    // Only one grant exists, so the count of 1 shows that a repeated cancel still reports Done
    // without touching any other row.
    EXPECT_EQ(w.store(ShareGrant()).cancel(id), GrantStore::Outcome::Done); // again: written once more
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM blxx_fxgx WHERE sfyx = 0")), 1);
}

TEST(Grants, WhoSeesWhichGrantsAndWhichRecordsThePickersOffer)
{
    GrantWorld w;
    // The setup: u1 shares A1 with u2 and hands A2 to u10. Then u2 shares B1 with u1 and hands B1
    // to u1 and u3.
    w.grant(ShareGrant(), QStringLiteral("A1"), QStringLiteral("[u2]"));
    w.grant(HandoverGrant(), QStringLiteral("A2"), QStringLiteral("[u10]"));
    w.as(QStringLiteral("u2"));
    w.grant(ShareGrant(), QStringLiteral("B1"), QStringLiteral("[u1]"));
    w.grant(HandoverGrant(), QStringLiteral("B1"), QStringLiteral("[u1],[u3]"));

    // Shares: each his own, admin all; handovers also those naming the user.
    const struct
    {
        const char *user;
        QStringList shares;
        QStringList handovers;
    } cases[] = {
        {"admin", {"B1/u2", "A1/u1"}, {"B1/u2", "A2/u1"}},
        {"u1", {"A1/u1"}, {"B1/u2", "A2/u1"}},
        {"u2", {"B1/u2"}, {"B1/u2"}},
        {"u10", {}, {"A2/u1"}},
        {"u3", {}, {"B1/u2"}},
        {"u", {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        w.as(QLatin1String(c.user));
        EXPECT_EQ(w.seen(ShareGrant()), c.shares);
        EXPECT_EQ(w.seen(HandoverGrant()), c.handovers);
    }

    // Sharing: admin may pick any record, others their own; handing over: everyone his own.
    w.as(QStringLiteral("admin"));
    // admin's share picker offers every record. His handover picker is empty because admin owns no
    // record here.
    EXPECT_EQ(w.picked(ShareGrant()), (QStringList{"B1", "A2", "A1"}));
    EXPECT_EQ(w.picked(HandoverGrant()), QStringList());
    w.as(QStringLiteral("u1"));
    EXPECT_EQ(w.picked(ShareGrant()), (QStringList{"A2", "A1"}));
    EXPECT_EQ(w.picked(HandoverGrant()), (QStringList{"A2", "A1"}));
    // A record has no share time; a record without a talk type shows its category as 类型.
    w.exec(QStringLiteral("UPDATE BLXX SET thlx = NULL WHERE BLBH = 'A1'"));
    w.exec(QStringLiteral("UPDATE BLXX SET thlx = '' WHERE BLBH = 'A2'"));
    for (const QSqlRecord &row : w.store(ShareGrant()).records({})) {
        // Rows from records() still carry the FXSJ and YXJSSJ columns, left empty because a bare
        // record has no grant.
        EXPECT_EQ(fieldText(row, QStringLiteral("FXSJ")), QString());
        EXPECT_EQ(fieldText(row, QStringLiteral("YXJSSJ")), QString());
        EXPECT_EQ(fieldText(row, QStringLiteral("thlx")), fieldText(row, QStringLiteral("BLMC")).contains(QStringLiteral("李四"))
                                                              ? QStringLiteral("讯问笔录")
                                                              : QStringLiteral("询问笔录"));
    }
    // As u1, search() returns only A1's share, and its type falls back to the category in the same
    // way.
    EXPECT_EQ(fieldText(w.store(ShareGrant()).search({}).first(), QStringLiteral("thlx")), QStringLiteral("询问笔录"));

    // The categories: admin's and the user's own.
    const QStringList categories = w.store(ShareGrant()).categories();
    EXPECT_TRUE(categories.contains(QStringLiteral("讯问笔录")));
    EXPECT_FALSE(categories.contains(QStringLiteral("别人的类别")));
}

TEST(Grants, TheFiltersMatchLiterallyAndTheDaysAsRanges)
{
    GrantWorld w;
    // Both shares have an empty scope. They are stamped at the last second of Dec 1 and at
    // midnight on Dec 3, so each day bound is tested at its edge.
    const QString a1 = w.grant(ShareGrant(), QStringLiteral("A1"), QString());
    const QString a2 = w.grant(ShareGrant(), QStringLiteral("A2"), QString());
    w.stamp(ShareGrant(), a1, QDateTime(QDate(2026, 12, 1), QTime(23, 59, 59)));
    w.stamp(ShareGrant(), a2, QDateTime(QDate(2026, 12, 3), QTime(0, 0)));

    // Builds a filter from a category, a name, optional first and last days and a row limit, which
    // defaults to 100.
    const auto filter = [](const char *category, const char *name, std::optional<QDate> from, std::optional<QDate> to,
                           int limit = 100) {
        return GrantFilter{QString::fromUtf8(category), QString::fromUtf8(name), from, to, limit};
    };
    const QDate d1(2026, 12, 1), d2(2026, 12, 2), d3(2026, 12, 3);
    const struct
    {
        GrantFilter filter;
        QStringList rows;
    } cases[] = {
        {filter("全部", "", {}, {}), {"A2/u1", "A1/u1"}},
        {filter("讯问笔录", "", {}, {}), {"A2/u1"}},
        {filter(" 询问笔录 ", "", {}, {}), {"A1/u1"}},
        {filter("", "%_李四'", {}, {}), {"A2/u1"}},
        {filter("", "%", {}, {}), {"A2/u1"}},
        {filter("", "_", {}, {}), {"A2/u1"}},
        {filter("", "张三", {}, {}), {"A1/u1"}},
        {filter("", "  ", {}, {}), {"A2/u1", "A1/u1"}},
        {filter("", "", d1, d1), {"A1/u1"}},
        {filter("", "", d2, d2), {}},
        {filter("", "", d3, {}), {"A2/u1"}},
        {filter("", "", {}, d2), {"A1/u1"}},
        {filter("", "", d1, d3), {"A2/u1", "A1/u1"}},
        {filter("", "", {}, {}, 1), {"A2/u1"}},
        {filter("", "", {}, {}, 0), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.filter.name.toStdString() + " " + c.filter.category.toStdString());
        EXPECT_EQ(w.seen(ShareGrant(), c.filter), c.rows);
    }
    // The picker's name filter is literal as well: "100%_" finds A2 only.
    EXPECT_EQ(w.picked(HandoverGrant(), filter("", "100%_", {}, {})), QStringList{"A2"});
}

TEST(Grants, AReceiveMovesTheRecordOnlyWhileTheHandoverStillHolds)
{
    GrantWorld w;
    const QString handover = w.grant(HandoverGrant(), QStringLiteral("A1"), QStringLiteral("[u2],[u10]"));

    // Someone not named, or named only as part of a number, receives nothing.
    w.as(QStringLiteral("u1"));
    // u1 sent the handover and is not named in it, so his receive is refused.
    EXPECT_EQ(w.store(HandoverGrant()).receive(handover), GrantStore::Outcome::NotRecipient);
    // A recipient who did not send it can neither change nor cancel it.
    w.as(QStringLiteral("u2"));
    EXPECT_EQ(w.store(HandoverGrant()).save({handover, QStringLiteral("A1"), QStringLiteral("[u2]"), {}, {}, true}),
              GrantStore::Outcome::NotOwner);
    EXPECT_EQ(w.store(HandoverGrant()).cancel(handover), GrantStore::Outcome::NotOwner);

    // The receive stamps the receiver and time on the grant. It also moves BLXX in the same step:
    // YHBH becomes u2, yyhbh keeps the former owner u1, and GXSJ is set.
    EXPECT_EQ(w.store(HandoverGrant()).receive(handover), GrantStore::Outcome::Done);
    EXPECT_EQ(w.text(QStringLiteral("SELECT CONCAT(jsbh, '|', jssj IS NOT NULL) FROM blxx_yj WHERE id = ?"), {handover}),
              QStringLiteral("u2|1"));
    EXPECT_EQ(w.text(QStringLiteral("SELECT CONCAT(YHBH, '|', yyhbh, '|', GXSJ IS NOT NULL) FROM BLXX WHERE BLBH = 'A1'")),
              QStringLiteral("u2|u1|1"));
    // The record is now in the receiver's list of records, not the sender's.
    EXPECT_EQ(w.picked(HandoverGrant()), (QStringList{"B1", "A1"}));
    w.as(QStringLiteral("u1"));
    EXPECT_EQ(w.picked(HandoverGrant()), QStringList{"A2"});

    // Received is final, for everyone, admin too.
    for (const char *user : {"u10", "u1", "admin"}) {
        SCOPED_TRACE(user);
        w.as(QLatin1String(user));
        EXPECT_EQ(w.store(HandoverGrant()).receive(handover), GrantStore::Outcome::Received);
        EXPECT_EQ(w.store(HandoverGrant()).cancel(handover), GrantStore::Outcome::Received);
        EXPECT_EQ(w.store(HandoverGrant()).save({handover, QStringLiteral("A1"), QString(), {}, {}, true}), GrantStore::Outcome::Received);
    }
    EXPECT_EQ(w.owner(QStringLiteral("A1")), QStringLiteral("u2"));
}

TEST(Grants, ACancelledStaleOrOutdatedHandoverChangesNothing)
{
    GrantWorld w;
    // Cancelled.
    const QString cancelled = w.grant(HandoverGrant(), QStringLiteral("A1"), QStringLiteral("[u2]"), false);
    // Its record given away meanwhile (received through another handover).
    const QString outdated = w.grant(HandoverGrant(), QStringLiteral("A2"), QStringLiteral("[u2]"));
    const QString other = w.grant(HandoverGrant(), QStringLiteral("A2"), QStringLiteral("[u10]"));
    w.as(QStringLiteral("u10"));
    EXPECT_EQ(w.store(HandoverGrant()).receive(other), GrantStore::Outcome::Done);

    // Snapshots every record's number, owner and former owner ('-' for NULL). The check after the
    // two refused receives proves that nothing moved.
    const QString before = w.text(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(BLBH, YHBH, IFNULL(yyhbh, '-')) ORDER BY BLBH) FROM BLXX"));
    w.as(QStringLiteral("u2"));
    EXPECT_EQ(w.store(HandoverGrant()).receive(cancelled), GrantStore::Outcome::Cancelled);
    // The outcome is OwnerChanged because A2 now belongs to u10, not to u1 who made the handover.
    EXPECT_EQ(w.store(HandoverGrant()).receive(outdated), GrantStore::Outcome::OwnerChanged);
    EXPECT_EQ(w.text(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(BLBH, YHBH, IFNULL(yyhbh, '-')) ORDER BY BLBH) FROM BLXX")), before);
    // Only u10's receive ever set jsbh.
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM blxx_yj WHERE jsbh IS NOT NULL")), 1);

    // Two sessions named by one handover: the second receive, on a stale list, finds it
    // received and changes nothing.
    w.as(QStringLiteral("u1"));
    // A1 still belongs to u1 here, because the cancelled handover was refused.
    const QString shared = w.grant(HandoverGrant(), QStringLiteral("A1"), QStringLiteral("[u2],[u10]"));
    // u10 reads his list before u2 receives. The list still shows the handover unreceived (jsbh
    // NULL), as a screen opened earlier would.
    const QList<QSqlRecord> staleList = [&] {
        w.as(QStringLiteral("u10"));
        return w.store(HandoverGrant()).search({});
    }();
    w.as(QStringLiteral("u2"));
    EXPECT_EQ(w.store(HandoverGrant()).receive(shared), GrantStore::Outcome::Done);
    w.as(QStringLiteral("u10"));
    EXPECT_TRUE(std::any_of(staleList.begin(), staleList.end(),
                            [](const QSqlRecord &r) { return r.value(QStringLiteral("jsbh")).isNull(); }));
    // The outcome comes from the stored grant, not from the stale list, so u10 gets Received and
    // A1 stays with u2.
    EXPECT_EQ(w.store(HandoverGrant()).receive(shared), GrantStore::Outcome::Received);
    EXPECT_EQ(w.owner(QStringLiteral("A1")), QStringLiteral("u2"));
}

// ----- The screens --------------------------------------------------------------------

namespace {

void pressModal(std::function<void(QWidget *)> act)
{
    // Queues the action for the next turn of the event loop. By then the modal opened by the
    // following click is running its own loop. If no modal is active at that point, the action is
    // skipped. Nesting a call inside an action handles a modal opened from within another modal.
    QTimer::singleShot(0, [act] {
        if (QWidget *modal = QApplication::activeModalWidget())
            act(modal);
    });
}

QString screenshotDir()
{
    // Resolves to a screenshots folder under the working directory and creates it if it is
    // missing. The screen tests save their window grabs there.
    const QString dir = QDir::current().absoluteFilePath(QStringLiteral("screenshots"));
    QDir().mkpath(dir);
    return dir;
}

} // namespace

TEST(GrantScreens, TheShareListSearchesAddsAndShowsContent)
{
    GrantWorld w;
    // ScriptedPickers supplies the user picker's answer through pickers.users, so no real picker
    // needs input.
    test::ScriptedPickers pickers;
    w.grant(ShareGrant(), QStringLiteral("A1"), QStringLiteral("[u2]"));
    OpenForm<GrantListWindow> list(ShareGrant());
    list->show();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("笔录分享"));
    EXPECT_TRUE(list->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(test::gridColumn(list->DBGrid), QStringList());
    EXPECT_EQ(list->categoryBox->itemText(0), QStringLiteral("全部"));
    // Both date bounds start switched on. The expected start date comes from the fixed clock.
    EXPECT_TRUE(list->dtPk_B_ck->isChecked() && list->dtPk_E_ck->isChecked());
    EXPECT_EQ(list->dtPk_B->date(), QDate(2026, 11, 14));

    // Row commands before a first search do nothing.
    list->btnXGClick();
    list->btnQXFXClick();
    list->DBGridDblClick();
    EXPECT_TRUE(w.state.messages.shown().isEmpty());

    // An inverted range is refused without a query; an emptied limit becomes 100.
    list->dtPk_B->setDate(QDate(2026, 12, 10));
    list->dtPk_E->setDate(QDate(2026, 12, 9));
    list->edttk->clear();
    list->FlatButton2->click();
    EXPECT_EQ(w.state.messages.lastText(), QStringLiteral("分享时间（止）不能早于分享时间（起），请重新输入!"));
    EXPECT_EQ(w.state.messages.shown().back().icon, MsgIcon::Stop);
    EXPECT_EQ(list->lblResult->text(), QString());
    // The database stamps grants with its own clock: no time condition from here on.
    list->dtPk_B_ck->setChecked(false);
    list->dtPk_E_ck->setChecked(false);
    list->FlatButton2->click();
    EXPECT_EQ(list->edttk->text(), QStringLiteral("100"));
    // The flag column, column 7, shows 是 for a valid share.
    EXPECT_EQ(test::gridColumn(list->DBGrid), QStringList{"张三的询问笔录"});
    EXPECT_EQ(list->lblResult->text(), QStringLiteral("1条匹配记录"));
    EXPECT_EQ(test::gridColumn(list->DBGrid, 7), QStringList{"是"});

    // The row limit box takes digits only, however text arrives.
    for (test::Arrival how : {test::Arrival::Typed, test::Arrival::Pasted, test::Arrival::InputMethod}) {
        // Feeds "1a" by typing, pasting and through an input method. In each case the box must not
        // end up holding the whole text.
        test::retype(list->edttk, QStringLiteral("1a"), how);
        EXPECT_NE(list->edttk->text(), QStringLiteral("1a"));
    }

    // A double click hands the stored content to the shared viewer; 退出 forgets it.
    list->DBGridDblClick();
    EXPECT_EQ(ShareView().ShareViewBLBH, QStringLiteral("A1"));
    EXPECT_EQ(ShareView().ShareViewLines, (QStringList{"问：你好？", "答：好。"}));
    delete SharedContentView::openShared();

    // 添加 through the dialog: the record from the picker, the scope from the user picker.
    pickers.users = QStringLiteral("[u2],[u10]");
    pressModal([](QWidget *modal) {
        auto *dialog = qobject_cast<GrantDialog *>(modal);
        ASSERT_TRUE(dialog);
        // When adding, the dialog shows the record button and starts active. FlatButton3 saves;
        // the nested script searches in the record picker and double-clicks A2 to choose it.
        EXPECT_TRUE(dialog->btnCXMB->isVisible());
        EXPECT_TRUE(dialog->chkActive->isChecked());
        EXPECT_EQ(dialog->dtPk_E->date(), QDate(2027, 6, 12));
        dialog->FlatButton3->click(); // no record yet: refused, the dialog stays
        pressModal([](QWidget *picker) {
            auto *p = qobject_cast<GrantRecordPicker *>(picker);
            ASSERT_TRUE(p);
            p->FlatButton2->click();
            ASSERT_TRUE(test::selectRow(p->DBGrid, QStringLiteral("100%_李四's笔录")));
            p->DBGridDblClick();
        });
        dialog->btnCXMB->click();
        EXPECT_EQ(dialog->edtBLBH->text(), QStringLiteral("A2"));
        dialog->FlatButton4->click();
        EXPECT_EQ(dialog->scopeEdit->toPlainText(), QStringLiteral("[u2],[u10]"));
        dialog->FlatButton3->click();
    });
    list->FlatButton3->click();
    // mid(1) skips the earlier range message, leaving the dialog's refusal followed by the save
    // confirmation.
    EXPECT_EQ(w.state.messages.texts().mid(1), (QStringList{"请选择笔录!", "保存成功！"}));
    EXPECT_EQ(test::gridColumn(list->DBGrid), (QStringList{"100%_李四's笔录", "张三的询问笔录"}));
    // Column 4 shows each share's scope, and the new A2 share is listed first.
    EXPECT_EQ(test::gridColumn(list->DBGrid, 4), (QStringList{"[u2],[u10]", "[u2]"}));
    list->grab().save(screenshotDir() + QStringLiteral("/share_list.png"));

    // 修改 without 确定 in the user picker empties the scope; 取消分享 clears the flag.
    pickers.users.clear();
    pressModal([](QWidget *modal) {
        auto *dialog = qobject_cast<GrantDialog *>(modal);
        ASSERT_TRUE(dialog);
        EXPECT_FALSE(dialog->btnCXMB->isVisible());
        dialog->FlatButton4->click();
        dialog->FlatButton3->click();
    });
    // The edit and the cancel act on the first row, A2. Its scope empties, then its flag turns to
    // 否, while A1 keeps [u2] and 是.
    list->FlatButton1->click();
    EXPECT_EQ(test::gridColumn(list->DBGrid, 4), (QStringList{"", "[u2]"}));
    list->cancelButton->click();
    EXPECT_EQ(test::gridColumn(list->DBGrid, 7), (QStringList{"否", "是"}));

    // Exiting clears ShareView's record number and closes the list.
    list->btnexitClick();
    EXPECT_TRUE(ShareView().ShareViewBLBH.isEmpty());
    EXPECT_FALSE(list.stillOpen());
}

TEST(GrantScreens, TheHandoverListReceivesAndRefusesWhatItMay)
{
    GrantWorld w;
    // u1 hands A1 to u2 and A2 to u10. Opened as u2, the list shows only A1.
    w.grant(HandoverGrant(), QStringLiteral("A1"), QStringLiteral("[u2]"));
    w.grant(HandoverGrant(), QStringLiteral("A2"), QStringLiteral("[u10]"));
    w.as(QStringLiteral("u2"));
    OpenForm<GrantListWindow> list(HandoverGrant());
    list->show();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("笔录移交接收"));
    list->dtPk_B_ck->setChecked(false);
    list->dtPk_E_ck->setChecked(false);
    list->FlatButton2->click();
    ASSERT_EQ(test::gridColumn(list->DBGrid), QStringList{"张三的询问笔录"});

    // A recipient cannot cancel; 取消 in the confirmation changes nothing; OK receives.
    list->cancelButton->click();
    EXPECT_EQ(w.state.messages.lastText(), QStringLiteral("只有创建人或管理员才能取消！"));
    // answer(IdCancel) scripts only the next confirmation. The first receive is therefore declined
    // and A1 stays with u1, while the second click receives it.
    w.state.messages.answer(IdCancel);
    list->receiveButton->click();
    EXPECT_EQ(w.state.messages.lastText(), QStringLiteral("确认接收吗？"));
    EXPECT_EQ(w.owner(QStringLiteral("A1")), QStringLiteral("u1"));
    list->receiveButton->click();
    EXPECT_EQ(w.owner(QStringLiteral("A1")), QStringLiteral("u2"));
    // Column 6 shows the receiver once A1 moves.
    EXPECT_EQ(test::gridColumn(list->DBGrid, 6), QStringList{"u2"});
    list->grab().save(screenshotDir() + QStringLiteral("/handover_list.png"));

    // A received handover refuses every further command with its own text.
    w.state.messages.clear();
    list->FlatButton1->click();
    list->FlatButton5->click();
    list->cancelButton->click();
    list->receiveButton->click();
    // FlatButton1 and FlatButton5 both give the modify refusal. Cancel and receive each give their
    // own text.
    EXPECT_EQ(w.state.messages.texts(), (QStringList{"笔录已被接收，不能修改！", "笔录已被接收，不能修改！",
                                                     "笔录已被接收，不能取消！", "笔录已被接收，不能重复接收！"}));

    // The sender sees both; receiving one that names another is refused before asking.
    w.as(QStringLiteral("u1"));
    list->FlatButton2->click();
    ASSERT_TRUE(test::selectRow(list->DBGrid, QStringLiteral("100%_李四's笔录")));
    w.state.messages.clear();
    // u1 selects A2, which names u10, and clicks receive. It is refused with one message and no
    // confirmation is asked.
    list->receiveButton->click();
    EXPECT_EQ(w.state.messages.texts(), QStringList{"不是笔录接收人，请确认接收人！"});

    // A failing statement: message 26, and the list closes.
    w.exec(QStringLiteral("DROP TABLE blxx_yj"));
    list->FlatButton2->click();
    EXPECT_TRUE(w.state.messages.lastText().startsWith(QStringLiteral("连接服务器失败，错误原因：")));
    EXPECT_FALSE(list.stillOpen());
}

TEST(GrantScreens, TheInquiryListsButtonsOpenOneListEach)
{
    GrantWorld w;
    RegisterProgramScreens();
    // Each screen name is shown twice and yields the same window. After closing and processing
    // deferred deletes, the QPointer is null, so closing the window deletes it.
    for (const QString &screen : {QStringLiteral("TfrmBLXX_FX"), QStringLiteral("TfrmBLXX_YJ")}) {
        SCOPED_TRACE(screen.toStdString());
        ASSERT_TRUE(IsScreenRegistered(screen));
        QPointer<QWidget> instance;
        QWidget *first = ShowScreenWindow(instance, screen);
        EXPECT_EQ(ShowScreenWindow(instance, screen), first);
        first->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(instance.isNull());
    }
}

TEST(GrantScreens, AFailingCategoryListIsReportedAndThePickerStaysOpen)
{
    GrantWorld w;
    // Without zdxx the category query fails while the picker is shown. The error is reported, and
    // the category box keeps only 全部.
    w.exec(QStringLiteral("DROP TABLE zdxx"));
    GrantRecordPicker picker(HandoverGrant());
    picker.show();
    EXPECT_TRUE(w.state.messages.lastText().startsWith(QStringLiteral("连接服务器失败，错误原因：")));
    EXPECT_TRUE(picker.isVisible());
    EXPECT_EQ(picker.categoryBox->currentText(), QStringLiteral("全部"));

    // The picker still finds the user's records; 查看 shows one, 退出 chooses none.
    picker.FlatButton2->click();
    // Records still come newest first. btnXGClick views the first row, A2, and exiting leaves no
    // record chosen.
    EXPECT_EQ(test::gridColumn(picker.DBGrid), (QStringList{"100%_李四's笔录", "张三的询问笔录"}));
    picker.btnXGClick();
    EXPECT_EQ(ShareView().ShareViewBLBH, QStringLiteral("A2"));
    delete SharedContentView::openShared();
    picker.btnexitClick();
    EXPECT_TRUE(picker.SelectedBLBH.isEmpty());
}
