// The conversation's editing keys as the X server delivers them under a window manager:
// a shifted digit arrives as another key symbol, and a dialog that a key opened hands the
// focus back to the text when it closes.
#include "../editor_fixture.h"

#include "records/editors/conversationedit.h"

#include "support/x11_pointer.h"

#include <QInputDialog>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

using namespace bilu;
using test::EditorSession;
// Keys and text typed on the keyboard of the X server.
using test::xdotool;

TEST(EditorKeysUnderX11, BookmarksAndFindFromTheKeyboard)
{
    EditorSession session(EditionKind::Standalone);
    RecordEditorWindow *w = session.open(InquiryKind());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w, 20000));
    ConversationEdit *edit = w->conversation();
    edit->setPlainText(QStringLiteral("Q1 alpha\nA1 beta\nQ2 gamma"));
    edit->setFocus();
    QTextCursor caret(edit->document()->findBlockByNumber(1));
    caret.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2);
    edit->setTextCursor(caret);
    // A bound reached only on a fault, long enough for a loaded machine.
    constexpr int wait = 20000;
    const auto at = [edit](int line, int column) {
        return QTest::qWaitFor([=] {
            return edit->textCursor().blockNumber() == line && edit->textCursor().positionInBlock() == column;
        }, wait);
    };

    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+3")});
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+Home")});
    EXPECT_TRUE(at(0, 0));
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+3")});
    EXPECT_TRUE(at(1, 2)) << edit->textCursor().blockNumber() << ":" << edit->textCursor().positionInBlock();

    // Find asks in a dialog, which runs a loop of its own: the officer types into it from
    // a timer of that loop, once the dialog is the active window.
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+Home")});
    EXPECT_TRUE(at(0, 0));
    bool typed = false;
    QTimer typist;
    QObject::connect(&typist, &QTimer::timeout, [&typed] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (typed || !dialog || QApplication::activeWindow() != dialog)
            return;
        typed = true;
        xdotool({QStringLiteral("type"), QStringLiteral("Q")});
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    });
    typist.start(20);
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+f")});
    EXPECT_TRUE(QTest::qWaitFor([edit] { return edit->textCursor().selectedText() == QStringLiteral("Q"); }, wait));
    EXPECT_TRUE(typed);
    EXPECT_TRUE(at(0, 1));
    // The closed dialog hands the window and the text their focus back: F3 goes on there.
    ASSERT_TRUE(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, wait));
    xdotool({QStringLiteral("key"), QStringLiteral("F3")});
    EXPECT_TRUE(at(2, 1));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("Q1 alpha\nA1 beta\nQ2 gamma"));

    session.state.messages.answer(IdOk);
    w->close();
}
