/*
 * Drives a whole record editor window, opened through EditorSession, the way an officer would:
 * with key and mouse clicks and with typed, pasted and input-method text. It then reads back
 * widgets, the shared editor state, snapshots, stored rows and the scripted message log. Each
 * TEST_P gets an EditionKind. Network and standalone windows differ in object names, field byte
 * limits, list sources and where display settings are kept. Tests that close a window set the
 * reply to the close question first, then flush deferred deletes, so later checks see the window
 * gone. The answer popup is reached through the registry's per-edition QPointer, so a null pointer
 * after a click means the popup closed.
 */
#include "editor_fixture.h"
#include "support/typing.h"
#include "support/unregistered_screens.h"

#include "records/editors/answerpopup.h"
#include "records/editors/contenthighlighter.h"
#include "records/editors/conversationedit.h"

#include "core/inifile.h"
#include "platform/db/sql.h"
#include "widgets/combohelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>
#include <QTimeEdit>

using namespace bilu;
using test::EditorSession;

namespace {

// Parameterised on the edition alone; session.open() without arguments gives the kind that the
// snapshot and reopen calls below address as InquiryKind().
class EditorWindow : public ::testing::TestWithParam<EditionKind>
{
};

// The combo is dereferenced without a check, so the name must be one the form holds as a combo.
QString comboText(RecordEditorWindow *w, const char *name)
{
    return w->form()->combo(QLatin1String(name))->currentText();
}

} // namespace

TEST_P(EditorWindow, NewRecordShowsItsDefaultsAndListsPerEdition)
{
    // The two person-picker screens stay unregistered for this test's scope, which is why btnRY is
    // expected disabled in the network branch.
    const test::UnregisteredScreens noPersonPicker({QStringLiteral("TfrmRYCXS"), QStringLiteral("TfrmRYCXS_bd")});
    EditorSession session(GetParam());
    RecordEditorWindow *w = session.open();
    ASSERT_TRUE(w);
    // The standalone window's object name ends in _bd, and several of its lists come from other
    // sources than the network ones.
    const bool network = GetParam() == EditionKind::Network;
    EXPECT_EQ(w->objectName(), network ? QStringLiteral("frmBLXX") : QStringLiteral("frmBLXX_bd"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("调查询问笔录制作--一回车'问',二回车'答',也可按F1'问',F2'答',F5全屏编辑."));

    EXPECT_EQ(w->controlText(QStringLiteral("edtBLMC")), QStringLiteral("关于与XX核实情况的笔录"));
    EXPECT_EQ(w->controlText(QStringLiteral("edtAJMC")), QStringLiteral("XXX安全生产违法行为一案"));
    EXPECT_EQ(w->controlText(QStringLiteral("edtTHCS")), QStringLiteral("1"));
    EXPECT_EQ(w->controlText(QStringLiteral("edtTHDD")), QStringLiteral("XX市应急管理局询问室"));
    EXPECT_EQ(w->controlText(QStringLiteral("dtKSSJ")), QStringLiteral("2024-05-06 09:30"));
    EXPECT_EQ(w->controlText(QStringLiteral("dtJSSJ")), QStringLiteral("2024-05-06 09:30"));
    EXPECT_EQ(w->controlText(QStringLiteral("dtCSRQ")), QStringLiteral("2024-05-06"));
    EXPECT_EQ(comboText(w, "cmbBLLB"), QStringLiteral("调查询问笔录"));
    EXPECT_EQ(comboText(w, "cmbRYLX"), QStringLiteral("当事人"));
    EXPECT_EQ(comboText(w, "cmbGJ"), QStringLiteral("中国"));
    EXPECT_TRUE(w->conversation()->toPlainText().isEmpty());
    // An empty EditingBLBH means the new record has no stored number yet.
    EXPECT_TRUE(w->shared().EditingBLBH.isEmpty());

    QComboBox *sex = w->form()->combo(QStringLiteral("cmbXB"));
    QComboBox *ethnic = w->form()->combo(QStringLiteral("cmbMZ"));
    if (network) {
        // Dictionary lists: the first item is chosen; the officers are edit boxes with the
        // user picker and a hidden user number; without the person picker its button waits.
        EXPECT_EQ(sex->currentText(), QStringLiteral("男"));
        // The network sex combo carries a TUserInfo in each item's data, and item 0's Code is read
        // back from it.
        EXPECT_EQ(sex->itemData(0).value<TUserInfo>().Code, QStringLiteral("1"));
        EXPECT_EQ(ethnic->currentText(), QStringLiteral("汉族"));
        EXPECT_TRUE(qobject_cast<QLineEdit *>(w->widget(QStringLiteral("edtTHR"))));
        EXPECT_TRUE(w->widget(QStringLiteral("edtTHR_BH")));
        EXPECT_TRUE(w->widget(QStringLiteral("btnCXYH"))->isEnabled());
        EXPECT_FALSE(w->widget(QStringLiteral("btnRY"))->isEnabled());
    } else {
        // The form's sex items without a choice; list files with their preselections;
        // the officers choose from the names typed before.
        EXPECT_EQ(sex->count(), 3);
        // Three items with index -1: the form's items are there but none is chosen, unlike the
        // network list where the first item is selected.
        EXPECT_EQ(sex->currentIndex(), -1);
        EXPECT_EQ(ethnic->currentText(), QStringLiteral("汉族"));
        EXPECT_EQ(comboText(w, "cmbXL"), QStringLiteral("专科"));
        EXPECT_EQ(comboText(w, "cmbZZMM"), QStringLiteral("中共党员"));
        EXPECT_EQ(w->form()->combo(QStringLiteral("cmbHYZK"))->currentIndex(), -1);
        // Standalone makes edtTHR a combo, where the network edition has a QLineEdit; widget()
        // returns null for the network-only edtTHR_BH and btnCXYH.
        EXPECT_TRUE(w->form()->combo(QStringLiteral("edtTHR")));
        EXPECT_FALSE(w->widget(QStringLiteral("edtTHR_BH")));
        EXPECT_FALSE(w->widget(QStringLiteral("btnCXYH")));
        EXPECT_TRUE(w->widget(QStringLiteral("Button1")));
    }
    // The common answers come from the user's lists.
    auto *answers = w->findChild<QListView *>(QStringLiteral("dbgridans"));
    EXPECT_EQ(answers->model()->index(0, 0).data().toString(), QStringLiteral("是的。"));

    // Other screens read the open editor through its snapshot, as it stands.
    w->form()->setText(QStringLiteral("edtXM"), QStringLiteral("张三"));
    w->conversation()->setPlainText(QStringLiteral("问：甲\n答：乙"));
    // The snapshot reads the live widgets, not the database: the name set just above comes back
    // both as control text (edtXM) and as the column value THDX_XM, and the conversation comes
    // back split at its newline.
    const std::optional<RecordSnapshot> record = EditorRegistry::snapshot(InquiryKind(), GetParam());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->text(QStringLiteral("edtXM")), QStringLiteral("张三"));
    EXPECT_EQ(record->value(QStringLiteral("THDX_XM")), QStringLiteral("张三"));
    EXPECT_EQ(record->recordName(), QStringLiteral("关于与XX核实情况的笔录"));
    EXPECT_EQ(record->endDate(), QDate(2024, 5, 6));
    // dtjssjfz holds only the hour and minute of the end time, apart from endDate.
    EXPECT_EQ(record->text(QStringLiteral("dtjssjfz")), QStringLiteral("09:30"));
    EXPECT_EQ(record->bodyLines(), (QStringList{QStringLiteral("问：甲"), QStringLiteral("答：乙")}));

    // Opening again while open shows the same editor unchanged.
    EXPECT_EQ(session.open(InquiryKind(), QStringLiteral("5"), QStringLiteral("1")), w);
    EXPECT_EQ(w->controlText(QStringLiteral("edtXM")), QStringLiteral("张三"));
}

TEST_P(EditorWindow, ConversationKeysAndFullWidthEditing)
{
    EditorSession session(GetParam());
    RecordEditorWindow *w = session.open();
    ConversationEdit *edit = w->conversation();
    edit->setFocus();
    // Traced: Return on the empty text leaves an empty first line and starts "问：". The typed
    // question follows. The next Return starts "答：", and the third starts "问：" again, giving the
    // four lines checked below.
    QTest::keyClick(edit, Qt::Key_Return);
    test::typeText(edit, QStringLiteral("你叫什么名字？"));
    QTest::keyClick(edit, Qt::Key_Return);
    test::typeText(edit, QStringLiteral("张三。"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->lines(), (QStringList{QString(), QStringLiteral("问：你叫什么名字？"), QStringLiteral("答：张三。"),
                                          QStringLiteral("问：")}));

    // F2 from a header field moves into the text; the line holds text, so a new one starts.
    w->widget(QStringLiteral("edtAJMC"))->setFocus();
    // typeText sends to the conversation even though focus sits in edtAJMC, so its last line "问："
    // gains text before F2 arrives.
    test::typeText(edit, QStringLiteral("在哪工作？"));
    QTest::keyClick(w->widget(QStringLiteral("edtAJMC")), Qt::Key_F2);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->lines().last(), QStringLiteral("答："));
    QTest::keyClick(edit, Qt::Key_F1);
    EXPECT_EQ(edit->lines().last(), QStringLiteral("问："));
    // The Enter rule still follows its own last label, not F1/F2.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->lines().last(), QStringLiteral("答："));

    // Enter outside the text moves on and writes nothing into the conversation.
    const QString before = edit->toPlainText();
    QWidget *count = w->widget(QStringLiteral("edtTHCS"));
    count->setFocus();
    QTest::keyClick(count, Qt::Key_Return);
    // Return in a header field only moves focus on; the conversation text stays exactly as it was.
    EXPECT_FALSE(count->hasFocus());
    EXPECT_EQ(edit->toPlainText(), before);

    // F5 folds both panels away and brings them back.
    QWidget *info = w->widget(QStringLiteral("Panel4"));
    QWidget *templates = w->widget(QStringLiteral("Panel7"));
    auto *infoStrip = qobject_cast<QPushButton *>(w->widget(QStringLiteral("Panel5")));
    auto *templateStrip = qobject_cast<QPushButton *>(w->widget(QStringLiteral("Panel10")));
    // The first F5 hides Panel4 and Panel7, flips both strip arrows and narrows Panel9 to 10
    // pixels.
    QTest::keyClick(edit, Qt::Key_F5);
    EXPECT_FALSE(info->isVisible());
    EXPECT_FALSE(templates->isVisible());
    EXPECT_EQ(infoStrip->text(), QStringLiteral(">"));
    EXPECT_EQ(templateStrip->text(), QStringLiteral("<"));
    EXPECT_EQ(w->widget(QStringLiteral("Panel9"))->width(), 10);
    // Session().ScreenHeight is set before each restore because Panel9's minimum width on restore
    // follows it: 768 gives 251 here, and 769 gives 287 after the strip clicks below.
    Session().ScreenHeight = 768;
    QTest::keyClick(edit, Qt::Key_F5);
    EXPECT_TRUE(info->isVisible());
    EXPECT_TRUE(templates->isVisible());
    EXPECT_EQ(infoStrip->text(), QStringLiteral("<"));
    EXPECT_EQ(templateStrip->text(), QStringLiteral(">"));
    EXPECT_EQ(w->widget(QStringLiteral("Panel9"))->minimumWidth(), 251);
    Session().ScreenHeight = 769;
    // Two clicks on the template strip fold and unfold that panel, recomputing Panel9's width with
    // the new screen height.
    QTest::mouseClick(templateStrip, Qt::LeftButton);
    QTest::mouseClick(templateStrip, Qt::LeftButton);
    EXPECT_EQ(w->widget(QStringLiteral("Panel9"))->minimumWidth(), 287);

    // A common answer goes in at the caret; the answer popup closes on any handler.
    QPointer<AnswerPopup> &popup = EditorRegistry::answerPopup(GetParam());
    // OpenAnswerPopup stores the popup in the registry's QPointer. The double click inserts the
    // list's row 0 ("是的。", not the popup's own item) after the last "答：", and the popup closes,
    // nulling the pointer.
    OpenAnswerPopup(popup, GetParam(), {QStringLiteral("是。")}, QPoint(0, 0), QSize(1366, 768), edit);
    auto *answers = w->findChild<QListView *>(QStringLiteral("dbgridans"));
    const QModelIndex first = answers->model()->index(0, 0);
    emit answers->doubleClicked(first);
    EXPECT_FALSE(popup);
    EXPECT_EQ(edit->lines().last(), QStringLiteral("答：是的。"));
}

// A click on the background of the panels, the tool bar or the window closes the answer
// popup; a click into a field is the field's own.
TEST_P(EditorWindow, BackgroundClicksCloseTheAnswerPopup)
{
    EditorSession session(GetParam());
    RecordEditorWindow *w = session.open();
    QPointer<AnswerPopup> &popup = EditorRegistry::answerPopup(GetParam());
    const auto openPopup = [&] {
        OpenAnswerPopup(popup, GetParam(), {QStringLiteral("是。")}, QPoint(0, 0), QSize(1366, 768), w->conversation());
        ASSERT_TRUE(popup);
    };
    // Each pass reopens the popup, since the previous click closed it. The empty name fails the
    // *name test, so the last click goes to the window itself.
    for (const char *name : {"Panel1", "Panel3", "Panel4", "Panel7", "StandardToolBar", ""}) {
        SCOPED_TRACE(name);
        openPopup();
        QWidget *background = *name ? w->findChild<QWidget *>(QLatin1String(name)) : w;
        ASSERT_TRUE(background);
        QTest::mouseClick(background, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_FALSE(popup);
    }
    openPopup();
    // A click into edtAJMC belongs to the field and leaves the popup open, so it is closed by hand
    // before the test ends.
    QTest::mouseClick(w->widget(QStringLiteral("edtAJMC")), Qt::LeftButton);
    EXPECT_TRUE(popup);
    CloseAnswerPopup(popup);
}

TEST_P(EditorWindow, CountFieldTakesDigitsAndLimitsCountGbkBytes)
{
    EditorSession session(GetParam());
    RecordEditorWindow *w = session.open();
    auto *count = qobject_cast<QLineEdit *>(w->widget(QStringLiteral("edtTHCS")));
    count->clear();
    // Only digits are kept: from "2a,中3" the field gets "23", Backspace drops the 3, and typing 4
    // gives "24".
    test::typeText(count, QStringLiteral("2a,中3"));
    QTest::keyClick(count, Qt::Key_Backspace);
    test::typeText(count, QStringLiteral("4"));
    EXPECT_EQ(count->text(), QStringLiteral("24"));

    // The interviewee's name: 16 bytes in the network edition, 160 standalone.
    auto *name = qobject_cast<QLineEdit *>(w->widget(QStringLiteral("edtXM")));
    // The limit counts GBK bytes. Of 100 identical characters typed, 8 stay under the network
    // edition's 16 bytes and 80 under standalone's 160, so each takes two bytes.
    test::typeText(name, QString(100, QChar(0x5F20)));
    EXPECT_EQ(name->text().size(), GetParam() == EditionKind::Network ? 8 : 80);
    // edtTHDD is an editable combo. Typing goes to its line edit, and 32 of 40 characters remain
    // in both editions.
    auto *place = w->form()->combo(QStringLiteral("edtTHDD"));
    place->setEditText(QString());
    test::typeText(place->lineEdit(), QString(40, QChar(0x5F20)));
    EXPECT_EQ(place->currentText().size(), 32);
}

TEST_P(EditorWindow, TextArrivesWithoutLineBreaksAndTheCountWithDigitsOnly)
{
    EditorSession session(GetParam());
    RecordEditorWindow *w = session.open();
    // The ways text arrives on Linux: typed keys, a paste (LF line breaks, by Ctrl+V or
    // the context menu) and an input-method commit.
    const auto commit = [](QLineEdit *edit, const QString &text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(edit, &event);
    };
    for (const char *name : {"mDW", "mZW", "mHJDZ", "mJTZZ", "mLXFS"}) {
        SCOPED_TRACE(name);
        auto *edit = qobject_cast<QLineEdit *>(w->widget(QLatin1String(name)));
        ASSERT_TRUE(edit);
        edit->clear();
        // (Short texts: the network edition's 工作单位 takes 16 bytes.)
        QApplication::clipboard()->setText(QStringLiteral("市\n区"));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QApplication::clipboard()->setText(QStringLiteral("路\r\n"));
        edit->paste();
        commit(edit, QStringLiteral("1\r号\n"));
        QTest::keyClick(edit, Qt::Key_Return);
        test::typeText(edit, QStringLiteral("楼\n"));
        EXPECT_EQ(edit->text(), QStringLiteral("市区路1号楼"));
        // A stored value read back with a break shows and saves without it.
        w->form()->setText(QLatin1String(name), QStringLiteral("甲\r\n乙\n丙\r丁"));
        EXPECT_EQ(edit->text(), QStringLiteral("甲乙丙丁"));
    }
    const std::optional<RecordSnapshot> record = EditorRegistry::snapshot(InquiryKind(), GetParam());
    ASSERT_TRUE(record);
    // The column value is read back from the snapshot, so the stripped text is also what the
    // record carries, not just what the field shows.
    EXPECT_EQ(record->value(QStringLiteral("thdx_jtzz")), QStringLiteral("甲乙丙丁"));

    // The count takes digits only, whichever way they arrive.
    auto *count = qobject_cast<QLineEdit *>(w->widget(QStringLiteral("edtTHCS")));
    // Traced to "245": the commit "第三" adds nothing. The clipboard "第3次" adds nothing either, by
    // paste() or by Ctrl+V, although it holds a digit. Only the commit "4" and the paste "5" land.
    count->setText(QStringLiteral("2"));
    count->end(false);
    commit(count, QStringLiteral("第三"));
    QApplication::clipboard()->setText(QStringLiteral("第3次"));
    count->paste();
    QTest::keyClick(count, Qt::Key_V, Qt::ControlModifier); // typing drops control characters
    commit(count, QStringLiteral("4"));
    QApplication::clipboard()->setText(QStringLiteral("5"));
    count->paste();
    EXPECT_EQ(count->text(), QStringLiteral("245"));
}

TEST_P(EditorWindow, DisplaySwitchesAreStoredAndRestored)
{
    EditorSession session(GetParam());
    // A stored size of 16 shows as its name in cmbfontsize, and the conversation font takes 16
    // points.
    Session().UserParams.fontsize = QStringLiteral("16"); // a stored point size means its name
    RecordEditorWindow *w = session.open();
    auto *size = w->form()->parentWidget()->window()->findChild<QComboBox *>(QStringLiteral("cmbfontsize"));
    EXPECT_EQ(size->currentText(), QStringLiteral("三号"));
    EXPECT_EQ(w->conversation()->font().pointSize(), 16);

    // Change every switch as the user does.
    auto *fontName = w->findChild<QComboBox *>(QStringLiteral("FontName"));
    fontName->setCurrentIndex(fontName->findText(QStringLiteral("黑体")));
    // The change handlers are called directly after each index change; the size name 小二 then gives
    // the conversation 18 points.
    w->FontNameChange();
    size->setCurrentIndex(size->findText(QStringLiteral("小二")));
    w->cmbfontsizeChange();
    auto *dividers = w->findChild<QCheckBox *>(QStringLiteral("chkXHX"));
    auto *colours = w->findChild<QCheckBox *>(QStringLiteral("chkYS"));
    QTest::mouseClick(dividers, Qt::LeftButton);
    QTest::mouseClick(colours, Qt::LeftButton);
    EXPECT_EQ(w->conversation()->font().pointSize(), 18);
    // The checkbox clicks toggle from whatever state the session started with, so the dividers are
    // compared with the stored underline flag rather than a fixed value.
    EXPECT_EQ(w->conversation()->dividersVisible(), Session().UserParams.underline == QStringLiteral("1"));

    const QString underline = Session().UserParams.underline;
    const QString colorsplit = Session().UserParams.colorsplit;
    // Where they are stored: the user's parameter row (network) or dwsz.ini (standalone).
    QMap<QString, QString> stored;
    const QStringList keys = {QStringLiteral("fontName"), QStringLiteral("fontSize"), QStringLiteral("underline"),
                              QStringLiteral("colorsplit")};
    if (GetParam() == EditionKind::Network) {
        const auto row = selectRow(session.db(), QStringLiteral("SELECT * FROM xtyhcs WHERE yhbh = 'admin'"));
        ASSERT_TRUE(row);
        for (const QString &k : keys)
            stored[k] = fieldText(*row, k);
    } else {
        for (const QString &k : keys)
            stored[k] = ReadIniString(UserFolderPath(QStringLiteral("sys/dwsz.ini")), QStringLiteral("docInfo"), k);
    }
    // The font name and size are stored as names, not as point sizes.
    EXPECT_EQ(stored[QStringLiteral("fontName")], QStringLiteral("黑体"));
    EXPECT_EQ(stored[QStringLiteral("fontSize")], QStringLiteral("小二"));
    EXPECT_EQ(stored[QStringLiteral("underline")], underline);
    EXPECT_EQ(stored[QStringLiteral("colorsplit")], colorsplit);

    // The next editor starts with them.
    session.state.messages.answer(IdOk);
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RecordEditorWindow *again = session.open();
    EXPECT_EQ(again->findChild<QComboBox *>(QStringLiteral("FontName"))->currentText(), QStringLiteral("黑体"));
    EXPECT_EQ(again->findChild<QComboBox *>(QStringLiteral("cmbfontsize"))->currentText(), QStringLiteral("小二"));
    EXPECT_EQ(again->findChild<QCheckBox *>(QStringLiteral("chkXHX"))->isChecked(), underline == QStringLiteral("1"));
    EXPECT_EQ(again->findChild<QCheckBox *>(QStringLiteral("chkYS"))->isChecked(), colorsplit == QStringLiteral("1"));
}

TEST_P(EditorWindow, ElapsedTimeClock)
{
    EditorSession session(GetParam());
    RecordEditorWindow *w = session.open();
    // The three labels are joined without zero padding, so one minute reads "0:1:0".
    const auto shown = [w] {
        return QStringLiteral("%1:%2:%3")
            .arg(w->findChild<QLabel *>(QStringLiteral("lblXS"))->text(),
                 w->findChild<QLabel *>(QStringLiteral("lblFZ"))->text(),
                 w->findChild<QLabel *>(QStringLiteral("lblM"))->text());
    };
    EXPECT_EQ(shown(), QStringLiteral("0:0:0"));
    // setClock fixes the editor's "now". Starting the clock replaces only the date of dtKSSJ and
    // keeps its time of day.
    setClock([] { return QDateTime(QDate(2024, 5, 7), QTime(10, 0)); });
    w->lblszClick();
    EXPECT_TRUE(w->clockRunning());
    EXPECT_EQ(w->controlText(QStringLiteral("dtKSSJ")), QStringLiteral("2024-05-07 09:30")); // the date only
    // Each Timer1Timer call counts one second: 59 calls show 0:0:59, and the sixtieth carries to
    // 0:1:0. By then dtJSSJ holds the fixed now.
    for (int i = 0; i < 59; ++i)
        w->Timer1Timer();
    EXPECT_EQ(shown(), QStringLiteral("0:0:59"));
    w->Timer1Timer();
    EXPECT_EQ(shown(), QStringLiteral("0:1:0"));
    EXPECT_EQ(w->controlText(QStringLiteral("dtJSSJ")), QStringLiteral("2024-05-07 10:00"));
    // The second click stops the clock. The third restarts it from the shown 0:1:0, so 3539 more
    // ticks reach 0:59:59 and one more carries to 1:0:0.
    w->lblszClick();
    EXPECT_FALSE(w->clockRunning());
    w->lblszClick();
    for (int i = 0; i < 3539; ++i)
        w->Timer1Timer();
    EXPECT_EQ(shown(), QStringLiteral("0:59:59")); // continued from the shown time
    w->Timer1Timer();
    EXPECT_EQ(shown(), QStringLiteral("1:0:0"));
}

TEST_P(EditorWindow, CloseQuestionAndWhatClosingClears)
{
    EditorSession session(GetParam());
    // Opened with an empty id and mode "0"; EditingBLBH is set by hand so that closing can be seen
    // to clear it.
    RecordEditorWindow *w = session.open(InquiryKind(), QString(), QStringLiteral("0"));
    EditorShared &shared = w->shared();
    shared.EditingBLBH = QStringLiteral("x");

    // Esc in a header field asks; Cancel keeps everything.
    session.state.messages.answer(IdCancel);
    QTest::keyClick(w->widget(QStringLiteral("edtAJMC")), Qt::Key_Escape);
    EXPECT_EQ(session.state.messages.lastText(), QStringLiteral("您确定要退出吗？退出前请确认是否保存数据！"));
    EXPECT_EQ(session.state.messages.shown().last().buttons, MsgButtons::OkCancel);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(shared.OpenMode, QStringLiteral("0"));

    // Esc in the conversation is the text's own.
    session.state.messages.clear();
    QTest::keyClick(w->conversation(), Qt::Key_Escape);
    // The joined texts name any box that did appear, should one wrongly show.
    EXPECT_TRUE(session.state.messages.shown().isEmpty()) << session.state.messages.texts().join(QStringLiteral("/")).toStdString();

    // The QPointer turns null only once the flushed deferred delete destroys the window.
    // Afterwards the shared fields are empty and the registry holds no window for this kind and
    // edition.
    QPointer<RecordEditorWindow> guard(w);
    session.state.messages.answer(IdOk);
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
    EXPECT_TRUE(shared.OpenMode.isEmpty());
    EXPECT_TRUE(shared.EditingBLBH.isEmpty());
    EXPECT_TRUE(shared.SelectedId.isEmpty());
    EXPECT_FALSE(EditorRegistry::window(InquiryKind(), GetParam()));
}

// A plain TEST, standalone only: with the rule file removed and colorsplit set, chkYS is still
// ticked and the header defaults still load.
TEST(EditorWindow, MissingRuleFileOnlyDisablesColouring)
{
    EditorSession session(EditionKind::Standalone);
    QFile::remove(ContentHighlighter::rulePath());
    Session().UserParams.colorsplit = QStringLiteral("1");
    RecordEditorWindow *w = session.open();
    EXPECT_TRUE(w->findChild<QCheckBox *>(QStringLiteral("chkYS"))->isChecked());
    EXPECT_EQ(w->controlText(QStringLiteral("edtBLMC")), QStringLiteral("关于与XX核实情况的笔录"));
    EXPECT_EQ(comboText(w, "cmbRYLX"), QStringLiteral("当事人"));
}

// Supplies the EditionKind values that each TEST_P above runs with.
BILU_BOTH_EDITIONS(EditorWindow);
