// Pasting while another program owns the X clipboard, changes it and exits: each paste is
// a round trip to that program, which may have changed its text or be gone by then.
#include "../editor_fixture.h"

#include "records/editors/conversationedit.h"

#include <QAction>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>

using namespace bilu;
using test::EditorSession;

namespace {

// A bound reached only on a fault, longer than Qt's wait for a clipboard's owner (5 s).
constexpr int Wait = 20000;

// Counts the pastes the X server delivered: Ctrl+V let go in a text, a click on a button.
class DeliveredPastes : public QObject
{
public:
    DeliveredPastes(QList<QWidget *> texts, QWidget *button) : m_texts(std::move(texts)), m_button(button)
    {
        qApp->installEventFilter(this);
    }
    ~DeliveredPastes() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease && m_texts.contains(watched)
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_V)
            ++count;
        if (event->type() == QEvent::MouseButtonRelease && watched == m_button)
            ++count;
        return false;
    }

private:
    QList<QWidget *> m_texts;
    QWidget *m_button;
};

// The pieces a text holds, each a whole version of an owner's text; -1 when some of the text
// is no such piece.
int wholePieces(const QString &text, const QString &lineBreak)
{
    const QRegularExpression piece(QStringLiteral("第\\d+段%1文字\\d+。").arg(lineBreak));
    int count = 0;
    for (qsizetype at = 0; at < text.size(); ++count) {
        const QRegularExpressionMatch match =
            piece.match(text, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (!match.hasMatch())
            return -1;
        at = match.capturedEnd();
    }
    return count;
}

} // namespace

// The ways an officer pastes into an editor's texts, from the keyboard and the mouse of the
// X server: Ctrl+V and the tool bar's 粘贴 into the conversation, Ctrl+V into a survey's
// 其他说明. Each paste gives a whole version of the text the owner offered at that moment
// (the conversation takes a word processor's manual line break as a line), or nothing once
// no program offers one. (An owner that exits in the middle of a round trip leaves Qt
// waiting 5 s for its answer and then gives the same nothing; the owner here exits between
// pastes to keep the test short.)
TEST(PasteUnderX11, WhileTheClipboardsOwnerChangesItAndAfterItExited)
{
    EditorSession session(EditionKind::Standalone);
    RecordEditorWindow *w = session.open(SurveyKind());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w, Wait));
    ConversationEdit *conversation = w->conversation();
    auto *remarks = qobject_cast<QPlainTextEdit *>(w->widget(QStringLiteral("mQT")));
    ASSERT_NE(remarks, nullptr);
    auto *toolBar = w->findChild<QToolBar *>(QStringLiteral("StandardToolBar"));
    QWidget *pasteButton = nullptr;
    for (QAction *action : toolBar->actions()) {
        if (action->text() == QStringLiteral("粘贴"))
            pasteButton = toolBar->widgetForAction(action);
    }
    ASSERT_NE(pasteButton, nullptr);
    conversation->clear();
    remarks->clear();
    DeliveredPastes delivered({conversation, remarks}, pasteButton);

    // The officer's keys and clicks, typed by another program while this one runs on.
    const auto pastes = [&](QWidget *focus, const QStringList &keysAndClicks, int count) {
        focus->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([focus] { return QApplication::focusWidget() == focus; }, Wait));
        const int before = delivered.count;
        QProcess officer;
        officer.start(QStringLiteral("xdotool"), keysAndClicks);
        ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.count == before + count && officer.state() == QProcess::NotRunning; },
                                    Wait));
        ASSERT_EQ(officer.exitCode(), 0) << officer.readAllStandardError().toStdString();
    };
    const QPoint button = pasteButton->mapToGlobal(pasteButton->rect().center());
    // Ctrl+V, a click on 粘贴, Ctrl+V again, a few milliseconds apart: three pastes.
    const QStringList key = {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("5"), QStringLiteral("ctrl+v")};
    const QStringList click = {QStringLiteral("mousemove"), QString::number(button.x()), QString::number(button.y()),
                               QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mouseup"), QStringLiteral("1")};
    const QStringList keyClickKey = key + click + key;

    // No program owns the clipboard yet.
    pastes(conversation, keyClickKey, 3);
    pastes(remarks, keyClickKey, 3);
    EXPECT_TRUE(conversation->toPlainText().isEmpty());
    EXPECT_TRUE(remarks->toPlainText().isEmpty());

    constexpr int rounds = 8;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        // Ctrl+V into the conversation and into 其他说明 by turns; 粘贴 into the conversation.
        QWidget *focus = round % 2 == 0 ? static_cast<QWidget *>(conversation) : remarks;
        QProcess owner;
        owner.start(QStringLiteral(BILU_CLIPBOARD_OWNER),
                    {QStringLiteral("第%1段\v文字").arg(round) + QStringLiteral("%1。"), QStringLiteral("15")});
        ASSERT_TRUE(owner.waitForReadyRead(Wait)) << owner.readAllStandardError().toStdString();
        ASSERT_EQ(owner.readAllStandardOutput(), QByteArray("owned\n"));
        // Pastes while the owner changes its text every few milliseconds.
        pastes(focus, keyClickKey + click + key, 5);
        owner.closeWriteChannel();
        ASSERT_TRUE(owner.waitForFinished(Wait));
        EXPECT_EQ(owner.exitCode(), 0) << owner.readAllStandardError().toStdString();
        // It has gone without giving the clipboard up: nothing to paste.
        const QString conversationBefore = conversation->toPlainText();
        const QString remarksBefore = remarks->toPlainText();
        pastes(focus, keyClickKey, 3);
        EXPECT_EQ(conversation->toPlainText(), conversationBefore);
        EXPECT_EQ(remarks->toPlainText(), remarksBefore);
    }
    EXPECT_GE(wholePieces(conversation->toPlainText(), QStringLiteral("\n")), rounds)
        << conversation->toPlainText().toStdString();
    EXPECT_GE(wholePieces(remarks->toPlainText(), QStringLiteral("\v")), rounds / 2)
        << remarks->toPlainText().toStdString();

    session.state.messages.answer(IdOk);
    w->close();
}
