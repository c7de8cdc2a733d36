// The commands of the record lists on the current row, in both editions and both kinds.
#include "list_fixture.h"

#include "records/editors/contentviewer.h"

#include "support/recorded_desktop.h"
#include "support/unregistered_screens.h"
#include "widgets/screenregistry.h"

#include <QPlainTextEdit>

using namespace bilu;
using test::ListSession;
using test::Row;

namespace {

class ListCommands : public ::testing::TestWithParam<test::KindEdition>
{
protected:
    const KindDescription &kind() const { return GetParam().kind(); }
    EditionKind edition() const { return GetParam().edition; }
    bool networkInquiry() const { return test::isNetworkInquiry(GetParam()); }
    QString noRow() const { return networkInquiry() ? QStringLiteral("请选择谈话记录！") : QStringLiteral("请选择笔录记录！"); }
    QString editorOpen() const
    {
        return networkInquiry() ? QStringLiteral("请先关闭谈话笔录窗口！") : QStringLiteral("请先关闭笔录制作窗口！");
    }
};
BILU_EDITOR_KINDS(ListCommands);

// A screen that remembers what the kind's shared values held when it was made, as the
// recordings list and the blank record read them.
struct SeenScreen
{
    static inline QStringList made;
    static void registerAs(const QString &screen, const KindDescription &kind, EditionKind edition)
    {
        RegisterScreen(screen, [screen, &kind, edition] {
            const EditorShared &values = EditorRegistry::shared(kind, edition);
            made << screen + u':' + values.SelectedId + u':' + values.SelectedBLBH;
            return new QWidget;
        });
    }
};

void closeEditor(ListSession &s)
{
    RecordEditorWindow *editor = EditorRegistry::window(s.kind(), s.edition());
    s.state.messages.answer(IdOk);
    editor->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST_P(ListCommands, EditAndAskAgainOpenTheCurrentRowAndRefuseWhileTheEditorShows)
{
    ListSession s(kind(), edition());
    s.addNumbered(3);
    RecordListWindow *list = s.open();
    EditorShared &shared = EditorRegistry::shared(kind(), edition());
    EXPECT_EQ(list->button(QStringLiteral("btnZcwh"))->isVisible(), &kind() == &InquiryKind());

    // The network inquiry list needs a row clicked first; the others take the current one.
    s.click("btnEdit");
    if (networkInquiry()) {
        EXPECT_EQ(s.state.messages.lastText(), QStringLiteral("请选择谈话记录！"));
        EXPECT_FALSE(EditorRegistry::window(kind(), edition()));
        s.clickRow(1);
        EXPECT_EQ(shared.SelectedId, s.idOf(QStringLiteral("记录02")));
        s.state.messages.clear();
        // The command takes the current row, wherever the keyboard moved it since.
        list->DBGrid->setCurrentIndex(list->rows()->index(2, 0));
        s.click("btnEdit");
        EXPECT_EQ(shared.SelectedId, s.idOf(QStringLiteral("记录01")));
    } else {
        EXPECT_EQ(shared.SelectedId, s.idOf(QStringLiteral("记录03")));
    }
    RecordEditorWindow *editor = EditorRegistry::window(kind(), edition());
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(shared.OpenMode, QStringLiteral("1"));
    EXPECT_FALSE(editor->shared().EditingBLBH.isEmpty());

    // While it shows, every command that would hand it another record refuses.
    s.state.messages.clear();
    s.clickRow(0);
    for (const char *command : {"btnNew", "btnEdit", "btnZcwh", "btnDelete"}) {
        if (!list->button(QLatin1String(command))->isVisible())
            continue;
        s.click(command);
        EXPECT_EQ(s.state.messages.lastText(), editorOpen()) << command;
        EXPECT_EQ(s.state.messages.shown().last().icon, MsgIcon::Stop);
    }
    EXPECT_EQ(shared.OpenMode, QStringLiteral("1"));
    list->button(QStringLiteral("FlatButton5"))->setEnabled(true);
    s.click("FlatButton5");
    EXPECT_EQ(s.state.messages.lastText(), editorOpen());
    EXPECT_TRUE(shared.SelectedBLBH.isEmpty());
    EXPECT_EQ(EditorRegistry::window(kind(), edition()), editor);

    // Its closing clears the selection: the network inquiry list asks for a click again.
    closeEditor(s);
    EXPECT_TRUE(shared.SelectedId.isEmpty());
    s.state.messages.clear();
    if (&kind() == &InquiryKind()) {
        s.click("btnZcwh");
        if (networkInquiry()) {
            EXPECT_EQ(s.state.messages.lastText(), QStringLiteral("请选择谈话记录！"));
            s.clickRow(0);
            s.click("btnZcwh");
        }
        EXPECT_EQ(shared.OpenMode, QStringLiteral("2"));
        EXPECT_EQ(shared.SelectedId, s.idOf(QStringLiteral("记录03")));
        editor = EditorRegistry::window(kind(), edition());
        ASSERT_TRUE(editor);
        EXPECT_TRUE(editor->shared().EditingBLBH.isEmpty()); // asking again makes a new record
        closeEditor(s);
    }
    // 新建 works on any list and clears the selection.
    s.click("btnNew");
    EXPECT_TRUE(shared.SelectedId.isEmpty());
    EXPECT_EQ(shared.OpenMode, QStringLiteral("0"));
    ASSERT_TRUE(EditorRegistry::window(kind(), edition()));
    closeEditor(s);
}

TEST_P(ListCommands, EmptyListRefusesWithItsTexts)
{
    ListSession s(kind(), edition());
    RecordListWindow *list = s.open();
    list->button(QStringLiteral("FlatButton5"))->setEnabled(true);
    for (const char *command : {"btnEdit", "btnDelete", "FlatButton5"}) {
        s.click(command);
        EXPECT_EQ(s.state.messages.lastText(), noRow()) << command;
    }
    if (&kind() == &InquiryKind()) {
        s.click("btnZcwh");
        EXPECT_EQ(s.state.messages.lastText(), networkInquiry() ? QStringLiteral("请选择谈话记录！")
                                                                : QStringLiteral("请选择询问记录！"));
    }
    EXPECT_EQ(s.state.messages.shown().size(), &kind() == &InquiryKind() ? 4 : 3);
    emit list->DBGrid->doubleClicked(QModelIndex()); // nothing, and no message
    EXPECT_FALSE(EditorRegistry::shared(kind(), edition()).viewer);
    s.click("btnNew");
    EXPECT_TRUE(EditorRegistry::window(kind(), edition()));
    closeEditor(s);
}

TEST_P(ListCommands, DeleteAsksKeepsOnCancelAndTakesOnlyTheOwnersRow)
{
    ListSession s(kind(), edition());
    s.addNumbered(12);
    RecordListWindow *list = s.open();
    list->Panel6->FlatButton3->click();
    EXPECT_EQ(s.names(), (QStringList{"记录02", "记录01"}));
    s.clickRow(0);

    s.state.messages.answer(IdCancel);
    s.click("btnDelete");
    EXPECT_EQ(s.state.messages.lastText(), QStringLiteral("真的要删除吗？"));
    EXPECT_EQ(s.state.messages.shown().last().buttons, MsgButtons::OkCancel);
    EXPECT_EQ(s.footer(), QStringLiteral("2/2/12"));

    s.state.messages.answer(IdOk);
    s.click("btnDelete");
    // Searched again on the same page.
    EXPECT_EQ(s.footer(), QStringLiteral("2/2/11"));
    EXPECT_EQ(s.names(), QStringList{"记录01"});
    EXPECT_TRUE(s.idOf(QStringLiteral("记录02")).isEmpty());

    // A row that went to another officer meanwhile stays in the database.
    execSql(s.db(), QStringLiteral("UPDATE %1 SET YHBH = '0102' WHERE BLMC = ?").arg(kind().table), {QStringLiteral("记录01")});
    s.clickRow(0);
    s.state.messages.answer(IdOk);
    s.click("btnDelete");
    EXPECT_FALSE(s.idOf(QStringLiteral("记录01")).isEmpty());
    EXPECT_EQ(s.footer(), QStringLiteral("2/1/10")); // one page now: all rows show
    EXPECT_EQ(s.names().size(), 10);

    // Refused while the kind's editor shows, before the question.
    s.clickRow(0);
    s.click("btnNew");
    s.state.messages.clear();
    s.click("btnDelete");
    EXPECT_EQ(s.state.messages.texts(), QStringList{editorOpen()});
    EXPECT_EQ(s.footer(), QStringLiteral("2/1/10"));
    closeEditor(s);
}

TEST_P(ListCommands, ViewerRecordingsBlankRecordAndExportFolder)
{
    // The recordings list and the blank record come with their screens.
    const test::UnregisteredScreens later({kind().recordingsScreen(edition()), QStringLiteral("TfrmKBBL")});
    ListSession s(kind(), edition());
    s.addNumbered(2);
    RecordListWindow *list = s.open();

    // A double click shows the current row's content; an open viewer keeps its record.
    s.clickRow(1);
    emit list->DBGrid->doubleClicked(list->rows()->index(1, 0));
    RecordContentView *viewer = EditorRegistry::shared(kind(), edition()).viewer;
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->myMemo()->toPlainText().startsWith(QStringLiteral("记录01")));
    s.clickRow(0);
    emit list->DBGrid->doubleClicked(list->rows()->index(0, 0));
    EXPECT_EQ(EditorRegistry::shared(kind(), edition()).viewer, viewer);
    EXPECT_TRUE(viewer->myMemo()->toPlainText().startsWith(QStringLiteral("记录01")));
    delete viewer;

    // 浏览录音录像文件 waits for the recordings list's screen, then hands it the row's number.
    const QString recordings = kind().recordingsScreen(edition());
    EXPECT_EQ(recordings, (&kind() == &InquiryKind() ? QStringLiteral("TfrmLYLX_CX") : QStringLiteral("TfrmLYLX_CSBL_CX"))
                              + (GetParam().network() ? QString() : QStringLiteral("_bd")));
    QPushButton *recordingsButton = list->button(QStringLiteral("FlatButton5"));
    EXPECT_FALSE(recordingsButton->isEnabled());
    SeenScreen::made.clear();
    SeenScreen::registerAs(recordings, kind(), edition());
    list->refreshButtons();
    ASSERT_TRUE(recordingsButton->isEnabled());
    EditorRegistry::shared(kind(), edition()).SelectedId.clear();
    recordingsButton->click(); // no clicked row needed
    EXPECT_EQ(SeenScreen::made, QStringList{recordings + u':' + s.idOf(QStringLiteral("记录02")) + QStringLiteral(":N记录02")});
    recordingsButton->click(); // the open one comes forward
    EXPECT_EQ(SeenScreen::made.size(), 1);
    delete ListOpenedScreen(recordings).data();
    UnregisterScreen(recordings);

    // The blank record: the network inquiry list's own button, also waiting for its screen.
    QPushButton *blank = list->button(QStringLiteral("FlatButton8"));
    for (const char *networkInquiryOnly : {"FlatButton8", "FlatButton6", "FlatButton7"})
        EXPECT_EQ(bool(list->button(QLatin1String(networkInquiryOnly))), networkInquiry()) << networkInquiryOnly;
    if (networkInquiry()) {
        EXPECT_TRUE(blank->isVisibleTo(list));
        EXPECT_FALSE(blank->isEnabled());
        SeenScreen::registerAs(QStringLiteral("TfrmKBBL"), kind(), edition());
        list->refreshButtons();
        blank->click();
        EXPECT_EQ(SeenScreen::made.last().section(u':', 0, 0), QStringLiteral("TfrmKBBL"));
        delete ListOpenedScreen(QStringLiteral("TfrmKBBL")).data();
        UnregisterScreen(QStringLiteral("TfrmKBBL"));
    }

    // The export folder goes to the desktop, whatever it answers.
    test::RecordedDesktop desktop;
    s.click("btntbrowse");
    EXPECT_EQ(desktop.opened, QStringList{UserFolderPath(QStringLiteral("导出文件"))});
    EXPECT_TRUE(s.state.messages.shown().isEmpty()) << s.state.messages.texts().join(u'\n').toStdString();
}
