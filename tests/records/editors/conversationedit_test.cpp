#include "records/editors/conversationedit.h"

#include "support/typing.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>

#include <functional>

#include <gtest/gtest.h>

using namespace bilu;

namespace {

struct Fixture
{
    QWidget window;
    ConversationEdit *edit = nullptr;
    QString turn;

    Fixture()
    {
        auto *layout = new QVBoxLayout(&window);
        edit = new ConversationEdit(&window);
        layout->addWidget(edit);
        edit->setTurnState(&turn);
        window.resize(500, 400);
        window.show();
        edit->setFocus();
        QApplication::processEvents();
    }

    void type(const QString &text) { test::typeText(edit, text); }
    void enter() { QTest::keyClick(edit, Qt::Key_Return); }
};

} // namespace

TEST(ConversationEdit, EnterAlternatesQuestionAndAnswer)
{
    Fixture f;
    f.enter();
    f.type(QStringLiteral("你叫什么名字？"));
    f.enter();
    f.type(QStringLiteral("张三。"));
    f.enter();
    EXPECT_EQ(f.edit->lines(), (QStringList{QString(), QStringLiteral("问：你叫什么名字？"),
                                            QStringLiteral("答：张三。"), QStringLiteral("问：")}));
    EXPECT_EQ(f.turn, QStringLiteral("问"));

    // A record whose previous editor left "问" continues with an answer.
    Fixture g;
    g.turn = QStringLiteral("问");
    g.enter();
    EXPECT_EQ(g.edit->lines().last(), QStringLiteral("答："));

    // Modifiers make no difference; an Enter pressed elsewhere (focus moved in on its
    // press) gives no label on its release here.
    Fixture h;
    QTest::keyClick(h.edit, Qt::Key_Enter, Qt::ShiftModifier);
    EXPECT_EQ(h.edit->lines(), (QStringList{QString(), QStringLiteral("问：")}));
    QTest::keyRelease(h.edit, Qt::Key_Return);
    EXPECT_EQ(h.edit->lines(), (QStringList{QString(), QStringLiteral("问：")}));
}

TEST(ConversationEdit, EnterHeldDownGivesOneLabel)
{
    Fixture f;
    QTest::sendKeyEvent(QTest::KeyAction::Press, f.edit, Qt::Key_Return, QString(), Qt::NoModifier);
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(f.edit, &repeatRelease);
    QKeyEvent repeatPress(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(f.edit, &repeatPress);
    QTest::sendKeyEvent(QTest::KeyAction::Release, f.edit, Qt::Key_Return, QString(), Qt::NoModifier);
    EXPECT_EQ(f.edit->lines(), (QStringList{QString(), QString(), QStringLiteral("问：")}));
}

TEST(ConversationEdit, TurnKeysAndInsertion)
{
    struct Case
    {
        QString before;  // text with | for the caret
        QString label;
        QString after;
    };
    const QList<Case> cases = {
        {QStringLiteral("|"), QuestionLabel, QStringLiteral("问：|")},
        {QStringLiteral("问：好的|"), AnswerLabel, QStringLiteral("问：好的\n答：|")},
        // The break is made at the caret, keeping the line's indentation.
        {QStringLiteral("  问：前|后"), AnswerLabel, QStringLiteral("  问：前\n  答：|后")},
        {QStringLiteral("问：甲\n|"), QuestionLabel, QStringLiteral("问：甲\n问：|")},
    };
    for (const Case &c : cases) {
        Fixture f;
        QString text = c.before;
        const int caret = text.indexOf(u'|');
        text.remove(caret, 1);
        f.edit->setPlainText(text);
        QTextCursor cursor = f.edit->textCursor();
        cursor.setPosition(caret);
        f.edit->setTextCursor(cursor);
        f.edit->startTurn(c.label);
        QString result = f.edit->toPlainText();
        result.insert(f.edit->textCursor().position(), u'|');
        EXPECT_EQ(result, c.after) << qPrintable(c.before);
        // F1 and F2 leave the Enter rule alone.
        EXPECT_EQ(f.turn, QString());
    }

    // Insertion replaces the selection and is undone in one step.
    Fixture f;
    f.edit->setPlainText(QStringLiteral("答：不知道"));
    QTextCursor cursor = f.edit->textCursor();
    cursor.setPosition(2);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    f.edit->setTextCursor(cursor);
    f.edit->insertAtCaret(QStringLiteral("是的。"));
    EXPECT_EQ(f.edit->toPlainText(), QStringLiteral("答：是的。"));
    f.edit->undo();
    EXPECT_EQ(f.edit->toPlainText(), QStringLiteral("答：不知道"));
}

TEST(ConversationEdit, DoubleSpacingAndDividers)
{
    Fixture f;
    f.edit->setPlainText(QStringLiteral("问：第一行\n答：第二行\n问：第三行"));
    QApplication::processEvents();
    const QTextBlock first = f.edit->document()->firstBlock();
    const qreal lineHeight = first.layout()->lineAt(0).height();
    const QRectF r1 = f.edit->document()->documentLayout()->blockBoundingRect(first);
    const QRectF r2 = f.edit->document()->documentLayout()->blockBoundingRect(first.next());
    EXPECT_DOUBLE_EQ(r1.height(), 2 * lineHeight);
    EXPECT_DOUBLE_EQ(r2.height(), 2 * lineHeight);

    // The caret goes where the text is: a click in the second line's text lands there.
    const QRect caret = f.edit->cursorRect(QTextCursor(first.next()));
    QTest::mouseClick(f.edit->viewport(), Qt::LeftButton, {}, caret.center() + QPoint(1, 0));
    EXPECT_EQ(f.edit->textCursor().blockNumber(), 1);

    auto dividerRows = [&] {
        const QImage image = f.edit->viewport()->grab().toImage();
        const int x = image.width() - 20; // right of the text
        int rows = 0;
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(x, y) == ConversationEdit::dividerColour())
                ++rows;
        }
        return rows;
    };
    EXPECT_EQ(dividerRows(), 0);
    f.edit->setDividersVisible(true);
    EXPECT_EQ(dividerRows(), 3);
}

// A clipboard that offers no text (empty, or its owner gone or changing it while asked):
// the paste inserts nothing, however it is asked for.
TEST(ConversationEdit, AClipboardOfferingNoTextPastesNothing)
{
    Fixture f;
    f.edit->setPlainText(QStringLiteral("问：经过？"));
    f.edit->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setMimeData(new QMimeData);
    QTest::keyClick(f.edit, Qt::Key_V, Qt::ControlModifier);
    f.edit->paste();
    QMimeData none;
    test::dropData(f.edit, &none);
    EXPECT_EQ(f.edit->toPlainText(), QStringLiteral("问：经过？"));
}

// A manual line break copied from a word processor arrives as a vertical tab, a page
// break as a form feed; neither, nor any other control character but tab and line
// breaks, gets into the text, however it arrives.
TEST(ConversationEdit, ControlCharactersStayOut)
{
    const QString arriving = QStringLiteral("第一行\v第二行\f第三") + QChar(0) + QStringLiteral("行\x01\x7f\t完");
    const QString kept = QStringLiteral("答：第一行\n第二行\n第三行\t完");
    const struct
    {
        const char *how;
        std::function<void(ConversationEdit *)> arrive;
        QString text;
    } cases[] = {
        {"pasted", [&](ConversationEdit *e) { test::pasteText(e, arriving); }, kept},
        {"dropped", [&](ConversationEdit *e) { test::dropText(e, arriving); }, kept},
        {"pasted from the tool bar", [&](ConversationEdit *e) {
             QApplication::clipboard()->setText(arriving);
             e->paste();
         }, kept},
        {"committed by an input method", [&](ConversationEdit *e) { test::commitText(e, arriving); }, kept},
        {"one key carrying it all",
         [&](ConversationEdit *e) {
             QTest::sendKeyEvent(QTest::Press, e, Qt::Key_unknown, arriving, Qt::NoModifier);
             QTest::sendKeyEvent(QTest::Release, e, Qt::Key_unknown, arriving, Qt::NoModifier);
         },
         kept},
        // A control character alone is no text to type.
        {"typed", [&](ConversationEdit *e) { test::typeText(e, arriving); }, QStringLiteral("答：第一行第二行第三行\t完")},
        {"inserted by the editor", [&](ConversationEdit *e) { e->insertAtCaret(arriving); }, kept},
    };
    for (const auto &c : cases) {
        Fixture f;
        f.edit->insertAtCaret(AnswerLabel);
        c.arrive(f.edit);
        EXPECT_EQ(f.edit->toPlainText(), c.text) << c.how;
    }
    Fixture f;
    f.edit->replaceAll(arriving);
    EXPECT_EQ(f.edit->toPlainText(), kept.mid(2));
}
