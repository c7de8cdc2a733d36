// A list from the main window, closing itself on a failed statement and made anew; and a
// kind's list made from its description alone.
#include "list_fixture.h"

#include "app/screens.h"
#include "records/editors/contentviewer.h"
#include "recording/recordingkind.h"
#include "recording/recordingslist.h"
#include "shell/mainwindow.h"
#include "widgets/screenregistry.h"

#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>

#include <map>

using namespace bilu;
using test::ListSession;
using test::Row;

namespace {

// Runs once for each kind and edition pair that BILU_LIST_KINDS instantiates below; it needs no
// fixture members of its own.
class ListLifecycle : public ::testing::TestWithParam<test::KindEdition>
{
};
// The fixture header defines BILU_LIST_KINDS as BILU_ALL_EDITOR_KINDS, so every kind with a record
// list runs in both editions.
BILU_LIST_KINDS(ListLifecycle);

// The main window's page caption and the list's own caption of each kind.
std::pair<QString, QString> captionsOf(const KindDescription &kind)
{
    // Keyed by the kind's table name: first the main window's tab caption, then the list's own
    // window title. captions.at throws std::out_of_range for a table missing here, so a new kind
    // fails until it gets an entry.
    const std::map<QString, std::pair<const char *, const char *>> captions = {
        {QStringLiteral("BLXX"), {"调查询问笔录查询", "笔录查询"}},
        {QStringLiteral("BLXX_CSBL"), {"陈述申辩笔录查询", "当事人陈述申辩笔录查询"}},
        {QStringLiteral("BLXX_JCBL"), {"现场检查记录查询", "检查记录-查询"}},
        {QStringLiteral("BLXX_KYBL"), {"勘验笔录查询", "勘验笔录-查询"}},
        {QStringLiteral("BLXX_TZBL"), {"听证笔录查询", "听证笔录-查询"}}};
    // The captions are UTF-8 char literals, so they are turned into QStrings with fromUtf8 instead
    // of being stored as QString.
    const auto &[page, own] = captions.at(kind.table);
    return {QString::fromUtf8(page), QString::fromUtf8(own)};
}

// Renaming the kind's table makes every later statement on it fail without touching the rows. Each
// test renames it back before the session ends, so the 23 records come back for the next opening.
void renameTable(const QSqlDatabase &db, const QString &from, const QString &to)
{
    execSql(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(from, to));
}

} // namespace

// The main window is built for the parameter's edition. The standalone screen name is the kind's
// list screen with "_bd" appended. 23 records at 10 a page give the 3 pages that the paging test
// also sees.
TEST_P(ListLifecycle, AFailedStatementClosesTheListAndTheMainWindowMakesANewOne)
{
    const KindDescription &kind = GetParam().kind();
    ListSession s(kind, GetParam().edition);
    s.addNumbered(23);
    RegisterProgramScreens();
    // Held in a unique_ptr and reset at the end, so the window and the lists it made go before the
    // ListSession that owns the database.
    std::unique_ptr<MainWindow> main(new MainWindow(GetParam().network() ? EditionKind::Network : EditionKind::Standalone));
    const QString screen = kind.listScreen() + (GetParam().network() ? QString() : QStringLiteral("_bd"));
    QPushButton *item = main->screenButton(screen);
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->isEnabled());
    item->click();
    auto *list = qobject_cast<RecordListWindow *>(main->screenInstance(screen));
    ASSERT_TRUE(list);
    EXPECT_EQ(main->RzPanel7->currentWidget(), list);
    EXPECT_EQ(main->RzPageControl1->tabText(0), captionsOf(kind).first);
    EXPECT_EQ(list->windowTitle(), captionsOf(kind).second);
    // FlatButton3 is 下一页, so the footer moves from page 1 to page 2.
    list->Panel6->FlatButton3->click();
    EXPECT_EQ(list->Panel6->lblcurpage->text(), QStringLiteral("2"));
    // A second opening shows the same list.
    item->click();
    EXPECT_EQ(main->screenInstance(screen), list);

    // The statement fails: message 26, and the list closes once the handler has returned.
    const QPointer<RecordListWindow> failed = list;
    renameTable(s.db(), kind.table, QStringLiteral("moved_away"));
    // With the table renamed, the page statement for page 3 fails inside the click handler.
    list->Panel6->FlatButton3->click();
    ASSERT_EQ(s.state.messages.shown().size(), 1);
    EXPECT_TRUE(s.state.messages.lastText().startsWith(QStringLiteral("连接服务器失败，错误原因：")));
    // closing() is already true while the object still exists. Deletion waits for the event loop,
    // so the handler that raised the failure can finish first.
    EXPECT_TRUE(list->closing());
    list->btnSearch->click(); // nothing more runs on it
    EXPECT_EQ(s.state.messages.shown().size(), 1);
    // Posted events are processed first, then deferred deletes are flushed. Only after that is the
    // QPointer null and the main window no longer holds the instance.
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(failed);
    EXPECT_EQ(main->screenInstance(screen), nullptr);

    // The next opening makes a new list on page 1.
    renameTable(s.db(), QStringLiteral("moved_away"), kind.table);
    item->click();
    list = qobject_cast<RecordListWindow *>(main->screenInstance(screen));
    ASSERT_TRUE(list);
    // "1/23" shows a fresh list: page 1 rather than the page 2 the deleted one was on, and the
    // full count read again.
    EXPECT_EQ(list->Panel6->lblcurpage->text() + u'/' + list->Panel6->lblcnt->text(), QStringLiteral("1/23"));

    // A failed read again by an export closes it the same way.
    RegisterRecordWriter(QStringLiteral("bl"), [](const ExportJob &) { return WriteResult::Written; });
    list->refreshButtons();
    QApplication::processEvents();
    // The clicked signal is emitted without making the row current, which is enough for the export
    // to pick row 0.
    emit list->DBGrid->clicked(list->rows()->index(0, 0));
    renameTable(s.db(), kind.table, QStringLiteral("moved_away"));
    s.state.messages.clear();
    list->button(QStringLiteral("btnEXPBL"))->click();
    EXPECT_TRUE(s.state.messages.lastText().startsWith(QStringLiteral("连接服务器失败，错误原因：")));
    EXPECT_TRUE(list->closing());
    // The writer is unregistered and the table restored before the main window goes, so later
    // tests start with neither.
    UnregisterRecordWriter(QStringLiteral("bl"));
    renameTable(s.db(), QStringLiteral("moved_away"), kind.table);
    main.reset();
}

// With the program's screens, 浏览录音录像文件 opens the recordings list of the current row's record.
TEST_P(ListLifecycle, TheRecordingsButtonOpensTheCurrentRecordsRecordingsList)
{
    const KindDescription &kind = GetParam().kind();
    ListSession s(kind, GetParam().edition);
    // addNumbered(1) stores 记录01 with the number "N" + name, which is the record number the
    // recordings list is expected to carry.
    s.addNumbered(1);
    RegisterProgramScreens();
    RecordListWindow *list = s.open();
    QPushButton *button = list->button(QStringLiteral("FlatButton5"));
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isEnabled());
    s.clickRow(0);
    button->click();
    const QString screen = kind.recordingsScreen(GetParam().edition);
    // The recordings list is not a child of this list. It is fetched through ListOpenedScreen by
    // its screen name and deleted at the end of the test.
    auto *recordings = qobject_cast<RecordingsList *>(ListOpenedScreen(screen).data());
    ASSERT_TRUE(recordings) << screen.toStdString();
    EXPECT_EQ(recordings->screenName(), screen);
    EXPECT_EQ(recordings->recordNumber(), QStringLiteral("N记录01"));
    EXPECT_TRUE(recordings->isVisible());
    // No recording rows exist yet for N记录01, so the grid starts empty.
    EXPECT_EQ(recordings->DBGrid->model()->rowCount(), 0);

    // Asked again while open: the same list, its rows read again.
    execSql(s.db(), QStringLiteral("INSERT INTO %1 (blbh, blmc, KSSJ, jssj, lxwj, yhbh) VALUES (?, ?, ?, ?, ?, ?)")
                        .arg(kind.recording->table),
            {QStringLiteral("N记录01"), QStringLiteral("记录01"), QStringLiteral("2024-05-06 09:00:00"),
             QStringLiteral("2024-05-06 09:10:00"), QStringLiteral("a.asf"), Session().CurrentUserNo});
    // A second click with the recordings list already open returns the same instance, not a new
    // one. It reads its rows again and picks up the row just inserted, giving 1.
    button->click();
    EXPECT_EQ(ListOpenedScreen(screen).data(), recordings);
    EXPECT_EQ(recordings->DBGrid->model()->rowCount(), 1);
    EXPECT_TRUE(s.state.messages.shown().isEmpty()) << s.state.messages.texts().join(u'\n').toStdString();
    delete recordings;
}

// The inspection list: another table, another second filter, no 再次询问, and the
// clicked-row guard.
namespace {

// Parameterized only by edition, because the kind is always the inspection kind.
class DescribedList : public ::testing::TestWithParam<EditionKind>
{
};
BILU_BOTH_EDITIONS(DescribedList);

} // namespace

TEST_P(DescribedList, AThirdKindsListFromItsDescriptionAlone)
{
    const KindDescription &kind = InspectionKind();
    ListSession s(kind, GetParam());
    for (const auto &[name, unit] : {std::pair{"检查一", "甲化工厂"}, {"检查二", "乙矿业公司"}, {"检查三", "甲化工厂二分厂"}}) {
        // Rows are inserted directly because ListSession::add does not fill DWMC or SFFC, which
        // this list shows and filters.
        execSql(s.db(), QStringLiteral("INSERT INTO BLXX_JCBL (BLBH, BLMC, DWMC, SFFC, YHBH, THNR) VALUES (?, ?, ?, '否', 'admin', '')"),
                {QStringLiteral("JC") + QString::fromUtf8(name), QString::fromUtf8(name), QString::fromUtf8(unit)});
    }
    RecordListWindow *list = s.open();
    // The object name carries the _bd suffix only in the standalone edition.
    EXPECT_EQ(list->objectName(), GetParam() == EditionKind::Network ? QStringLiteral("frmBLXX_JCBL_CX")
                                                                     : QStringLiteral("frmBLXX_JCBL_CX_bd"));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("检查记录-查询"));
    // Newest first: the rows come out in the reverse of their insertion order.
    EXPECT_EQ(s.names(), (QStringList{"检查三", "检查二", "检查一"}));
    EXPECT_EQ(list->rows()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("被检查单位"));
    EXPECT_EQ(list->rows()->data(list->rows()->index(0, 9), Qt::DisplayRole).toString(), QStringLiteral("否"));
    // filter() returns null for a filter the kind does not describe, here the person filter.
    EXPECT_FALSE(list->filter(QStringLiteral("edtTHDXXM")));
    EXPECT_FALSE(list->button(QStringLiteral("btnZcwh"))->isVisibleTo(list));
    EXPECT_FALSE(list->button(QStringLiteral("btnExpXML")));
    // This kind's first date picker starts 60 days before the session's fixed day.
    EXPECT_EQ(list->dtPk_B->date(), QDate(2024, 5, 6).addDays(-60));

    // The unit filter matches part of a name. 甲化工 is found in 甲化工厂 and 甲化工厂二分厂 but not in 乙矿业公司,
    // which leaves two rows.
    list->filter(QStringLiteral("edtDWMC"))->setText(QStringLiteral("甲化工"));
    s.search();
    EXPECT_EQ(s.names(), (QStringList{"检查三", "检查一"}));

    // Edit with no row clicked is refused with this kind's own wording.
    s.click("btnEdit");
    EXPECT_EQ(s.state.messages.lastText(), QStringLiteral("请选择现场检查记录！"));
    // After the unit filter the rows are 检查三 and 检查一, so row 1 is 检查一. Its viewer text starts with
    // that name.
    s.clickRow(1);
    emit list->DBGrid->doubleClicked(list->rows()->index(1, 0));
    RecordContentView *viewer = EditorRegistry::shared(kind, GetParam()).viewer;
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->myMemo()->toPlainText().startsWith(QStringLiteral("检查一")));
    delete viewer;
}
