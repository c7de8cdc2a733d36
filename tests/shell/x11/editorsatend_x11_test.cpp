// Closing the main window while an editor holds typed lines that were never saved: after
// the main window's question the editor's own comes, with the editor in front; 取消 keeps
// both windows, the lines and the program, 确定 closes the editor as its own close does
// and ends the program.
#include "officer_x11.h"

#include "support/officer_session.h"
#include "support/recorded_exit.h"

#include "records/editors/conversationedit.h"
#include "records/editors/editorregistry.h"
#include "records/editors/kinddescription.h"
#include "records/editors/recordeditorwindow.h"

#include "platform/db/sql.h"

using namespace bilu;
using test::X11Wait;

namespace {

const QString MainQuestion = QStringLiteral("您确定要退出本系统吗？");
const QString EditorQuestion = QStringLiteral("您确定要退出吗？退出前请确认是否保存数据！");

class EditorAtProgramEnd : public ::testing::TestWithParam<EditionKind>
{
};

} // namespace

TEST_P(EditorAtProgramEnd, AsksAfterTheMainWindowAndCancelKeepsTheTypedLines)
{
    test::OfficerSession session(GetParam());
    test::RecordedExit exit;
    EditorRegistry::reset();
    const KindDescription &kind = InquiryKind();
    const auto records = [&] { return selectValue(session.db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(kind.table)).toInt(); };
    MainWindow main(GetParam());
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main, X11Wait));
    const QPointer<RecordEditorWindow> editor = EditorRegistry::open(kind, GetParam());
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.data(), X11Wait));

    // Two lines typed on the keyboard.
    ConversationEdit *text = editor->conversation();
    text->setFocus();
    test::xdotool({QStringLiteral("type"), QStringLiteral("Q1 name?")});
    test::xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    test::xdotool({QStringLiteral("type"), QStringLiteral("A1 Zhang San.")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return text->toPlainText().endsWith(QStringLiteral("A1 Zhang San.")); }, X11Wait))
        << text->toPlainText().toStdString();
    const QString typed = text->toPlainText();
    ASSERT_TRUE(typed.contains(QStringLiteral("Q1 name?\n")));

    {
        test::KeyboardOfficer officer(&main, {QStringLiteral("Return"), QStringLiteral("Escape")}, &session.state.messages);
        test::closeMainWindow(main, editor);
        ASSERT_TRUE(QTest::qWaitFor([&] { return officer.done(); }, X11Wait)) << officer.questions.join(u'|').toStdString();
        EXPECT_EQ(officer.questions, (QStringList{MainQuestion, EditorQuestion}));
        EXPECT_EQ(officer.askerInFront, (QList<bool>{true, true}));
        EXPECT_EQ(officer.wholeOnScreen, (QList<bool>{true, true}));
    }
    QTest::qWait(200);
    EXPECT_FALSE(exit.requested());
    EXPECT_TRUE(main.isVisible());
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == editor; }, X11Wait));
    EXPECT_EQ(text->toPlainText(), typed);

    {
        test::KeyboardOfficer officer(&main, {QStringLiteral("Return"), QStringLiteral("Return")}, &session.state.messages);
        test::closeMainWindow(main, editor);
        ASSERT_TRUE(QTest::qWaitFor([&] { return officer.done(); }, X11Wait)) << officer.questions.join(u'|').toStdString();
        EXPECT_EQ(officer.questions, (QStringList{MainQuestion, EditorQuestion}));
    }
    // Freed, and what it published forgotten, without a save: as its own close leaves it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.isNull(); }, X11Wait));
    EXPECT_TRUE(EditorRegistry::shared(kind, GetParam()).EditingBLBH.isEmpty());
    EXPECT_EQ(records(), 0);
    EXPECT_EQ(exit.codes, QList<int>{0});
    EXPECT_FALSE(main.isVisible());
    EditorRegistry::reset();
}

INSTANTIATE_TEST_SUITE_P(Editions, EditorAtProgramEnd, ::testing::Values(EditionKind::Network, EditionKind::Standalone),
                         [](const auto &info) { return test::editionName(info.param).toStdString(); });
