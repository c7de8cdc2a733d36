// 朗读》 of the editor engine against a voice that records what it is asked: the pieces of
// each command, the control items, the speeds and the failures. The real voice is tested
// in tests/platform/speech.
#include "editor_fixture.h"

#include "records/editors/conversationedit.h"
#include "records/editors/readaloud.h"

#include "platform/speech/speechservice.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

using namespace bilu;
using test::EditorSession;

namespace {

// What every voice of the test was asked, in order.
struct VoiceLog
{
    QStringList calls;
    bool failing = false;
    int made = 0;
    int alive = 0;
};

class RecordingVoice final : public SpeechService
{
public:
    explicit RecordingVoice(VoiceLog &log) : m_log(log) { ++m_log.made, ++m_log.alive; }
    ~RecordingVoice() override { --m_log.alive; }

    int rate() override
    {
        use();
        return m_rate;
    }
    void setRate(int rate) override
    {
        use();
        if (rate < MinimumRate || rate > MaximumRate)
            throw SpeechError(QStringLiteral("rate"));
        m_rate = rate;
        m_log.calls << QStringLiteral("rate %1").arg(rate);
    }
    void speak(const QString &piece) override
    {
        use();
        m_log.calls << QStringLiteral("speak ") + piece;
    }
    void pause() override
    {
        use();
        m_log.calls << QStringLiteral("pause");
    }
    void resume() override
    {
        use();
        m_log.calls << QStringLiteral("resume");
    }
    void release() override
    {
        m_rate = 0; // a new voice starts at normal speed
        m_log.calls << QStringLiteral("release");
    }

private:
    void use()
    {
        if (m_log.failing)
            throw SpeechError(QStringLiteral("no voice"));
    }

    VoiceLog &m_log;
    int m_rate = 0;
};

struct RecordingVoices
{
    VoiceLog log;
    RecordingVoices()
    {
        SetSpeechServiceFactory([this] { return std::make_unique<RecordingVoice>(log); });
    }
    ~RecordingVoices() { SetSpeechServiceFactory({}); }
    QStringList take() { return std::exchange(log.calls, {}); }
};

// The enabled state of 暂停朗读, 继续朗读 and 结束朗读.
QString controls(ReadAloud *reading)
{
    QString state;
    for (const char *name : {"N13", "N14", "N15"})
        state += reading->menu()->findChild<QAction *>(QLatin1String(name))->isEnabled() ? u'+' : u'-';
    return state;
}

void caretTo(ConversationEdit *edit, int line)
{
    QTextCursor cursor(edit->document()->findBlockByNumber(line));
    cursor.movePosition(QTextCursor::EndOfBlock);
    edit->setTextCursor(cursor);
}

class ReadingAloud : public ::testing::TestWithParam<test::KindEdition>
{
};

const QStringList Lines = {QStringLiteral("问：罚款3.5万元是否知晓."), QStringLiteral("答：知晓。"), QString(),
                           QStringLiteral("答：知晓。"), QStringLiteral("问：还有吗？"), QString()};

} // namespace

TEST_P(ReadingAloud, EachCommandSpeaksItsPiecesAndSwitchesTheControls)
{
    EditorSession session(GetParam().edition);
    RecordingVoices voices;
    RecordEditorWindow *w = session.open(GetParam().kind());
    ReadAloud *reading = w->readAloud();
    ConversationEdit *edit = w->conversation();
    edit->setPlainText(Lines.join(u'\n'));
    EXPECT_EQ(controls(reading), QStringLiteral("---"));
    EXPECT_EQ(voices.log.made, 0) << "no voice until it is used";

    // The button reads the rate and opens the menu in its order.
    auto *play = w->findChild<QPushButton *>(QStringLiteral("btn_play"));
    ASSERT_TRUE(play->isEnabled());
    QTest::mousePress(play, Qt::LeftButton);
    EXPECT_TRUE(reading->menu()->isVisible());
    reading->menu()->hide();
    QStringList captions;
    for (QAction *a : reading->menu()->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(captions.join(u' '), QStringLiteral("全文朗读 选取指定内容朗读 光标位置开始朗读 - 朗读速递-快 朗读速递-标准 "
                                                  "朗读速递-慢 - 暂停朗读 继续朗读 结束朗读"));

    const QStringList spokenLines = {QStringLiteral("问：罚款3。5万元是否知晓。"), QStringLiteral("答：知晓。"), QString(),
                                     QStringLiteral("答：知晓。"), QStringLiteral("问：还有吗？"), QString()};
    const auto speak = [](const QStringList &pieces) {
        QStringList calls;
        for (const QString &p : pieces)
            calls << QStringLiteral("speak ") + p;
        return calls;
    };

    // Whole text: every line, empty ones too.
    reading->menu()->findChild<QAction *>(QStringLiteral("N5"))->trigger();
    EXPECT_EQ(voices.take(), speak(spokenLines));
    EXPECT_EQ(controls(reading), QStringLiteral("+-+"));

    // From the caret: the first line equal to the caret's line; an empty line finds the
    // first empty line; a line found nowhere earlier starts at itself.
    const struct
    {
        int caretLine;
        int firstSpoken;
    } caretCases[] = {{3, 1}, {5, 2}, {4, 4}, {0, 0}};
    for (const auto &c : caretCases) {
        caretTo(edit, c.caretLine);
        reading->N7Click();
        EXPECT_EQ(voices.take(), speak(spokenLines.mid(c.firstSpoken))) << "caret on line " << c.caretLine;
        EXPECT_EQ(controls(reading), QStringLiteral("+++"));
    }

    // The selection as one piece, line breaks kept; nothing selected is an empty piece.
    reading->N13Click();
    EXPECT_EQ(voices.take(), QStringList{QStringLiteral("pause")});
    EXPECT_EQ(controls(reading), QStringLiteral("-++"));
    QTextCursor selection(edit->document()->findBlockByNumber(0));
    selection.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 4);
    selection.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor);
    selection.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    edit->setTextCursor(selection);
    reading->N6Click();
    EXPECT_EQ(voices.take(), speak({QStringLiteral("3。5万元是否知晓。\n答：知晓。")}));
    EXPECT_EQ(controls(reading), QStringLiteral("+++"));
    edit->moveCursor(QTextCursor::End);
    reading->N6Click();
    EXPECT_EQ(voices.take(), speak({QString()}));

    reading->N14Click();
    EXPECT_EQ(voices.take(), QStringList{QStringLiteral("resume")});
    EXPECT_EQ(controls(reading), QStringLiteral("+-+"));
    reading->N15Click();
    EXPECT_EQ(voices.take(), QStringList{QStringLiteral("release")});
    EXPECT_EQ(controls(reading), QStringLiteral("---"));

    // The editor's voice lives with the editor.
    EXPECT_EQ(voices.log.made, 1);
    session.state.messages.answer(IdOk);
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(voices.log.alive, 0);
}

BILU_EDITOR_KINDS(ReadingAloud);

TEST(ReadingAloudSpeeds, TheBaseRateIsReadAtEachPressOfTheButton)
{
    EditorSession session(EditionKind::Standalone);
    RecordingVoices voices;
    RecordEditorWindow *w = session.open(StatementKind());
    ReadAloud *reading = w->readAloud();
    auto *play = w->findChild<QPushButton *>(QStringLiteral("btn_play"));

    // A right-button press reads the rate and opens nothing.
    QTest::mousePress(play, Qt::RightButton);
    EXPECT_FALSE(reading->menu()->isVisible());
    EXPECT_EQ(voices.log.made, 1);

    // Faster twice from one press: base + 5 both times; standard and slower from that base.
    reading->N8Click();
    reading->N8Click();
    reading->N10Click();
    reading->N11Click();
    EXPECT_EQ(voices.take(), (QStringList{QStringLiteral("rate 5"), QStringLiteral("rate 5"), QStringLiteral("rate 0"),
                                          QStringLiteral("rate -5")}));
    // A new press makes the present rate the base: faster after faster adds up, up to the
    // voice's limit, beyond which the rate stays.
    reading->N8Click();
    for (int press = 0; press < 3; ++press) {
        QTest::mousePress(play, Qt::RightButton);
        reading->N8Click();
    }
    EXPECT_EQ(voices.take(), (QStringList{QStringLiteral("rate 5"), QStringLiteral("rate 10")}));
    EXPECT_EQ(w->shared().ReadingBaseRate, 10);
    reading->N10Click();
    EXPECT_EQ(voices.take(), QStringList{QStringLiteral("rate 10")});
    // The speed commands leave the control items alone.
    EXPECT_EQ(controls(reading), QStringLiteral("---"));

    // After a stop the voice starts again at normal speed.
    reading->N15Click();
    QTest::mousePress(play, Qt::RightButton);
    EXPECT_EQ(w->shared().ReadingBaseRate, 0);
}

TEST(ReadingAloudFailure, OnlyTheButtonReportsAFailingVoice)
{
    EditorSession session(EditionKind::Network);
    RecordingVoices voices;
    voices.log.failing = true;
    RecordEditorWindow *w = session.open();
    ReadAloud *reading = w->readAloud();
    w->conversation()->setPlainText(QStringLiteral("问：姓名？"));

    QTest::mousePress(w->findChild<QPushButton *>(QStringLiteral("btn_play")), Qt::LeftButton);
    EXPECT_EQ(session.state.messages.texts(), QStringList{QStringLiteral("连接服务器失败，错误原因：电脑语音组件异常")});
    EXPECT_FALSE(reading->menu()->isVisible());

    // The commands end quietly, their control items switched as usual.
    session.state.messages.clear();
    const struct
    {
        void (ReadAloud::*command)();
        const char *controls;
    } commands[] = {{&ReadAloud::N5Click, "+-+"}, {&ReadAloud::N8Click, "+-+"}, {&ReadAloud::N13Click, "-++"},
                    {&ReadAloud::N14Click, "+-+"}, {&ReadAloud::N7Click, "+++"}, {&ReadAloud::N15Click, "---"}};
    for (const auto &c : commands) {
        (reading->*c.command)();
        EXPECT_EQ(controls(reading), QLatin1String(c.controls));
    }
    EXPECT_TRUE(session.state.messages.shown().isEmpty());
    EXPECT_TRUE(voices.log.calls.filter(QStringLiteral("speak")).isEmpty());
}
