/*
 * Builds the 朗读》 menu once, at construction, and runs each menu item through its own handler,
 * every one of which calls closePopup first. The voice is made by voice() on first need and kept
 * in m_voice for the object's life, so every command after that talks to the same voice. The
 * button press reads the voice's current rate into the caller's base-rate slot before the menu
 * opens, and the speed items set rates relative to that slot. Reading, speed, pause and resume
 * calls go through quietly, which swallows SpeechError, while the button reports one with message
 * 26. setControls keeps pause, resume and stop enabled to match what was last started.
 */
#include "records/editors/readaloud.h"

#include "records/editors/conversationedit.h"

#include "platform/speech/speechservice.h"
#include "services/showmsg.h"

#include <QMenu>
#include <QTextBlock>

namespace bilu {

// baseRate and content are kept as plain pointers and are not owned. The menu and this object take
// parent as their Qt parent, so they go with it.
ReadAloud::ReadAloud(ConversationEdit *content, int *baseRate, std::function<void()> closePopup, QWidget *parent)
    : QObject(parent), m_content(content), m_baseRate(baseRate), m_closePopup(std::move(closePopup)), m_parent(parent)
{
    m_menu = new QMenu(parent);
    m_menu->setObjectName(QStringLiteral("PopupMenu3"));
    // Adds one captioned action, names it, connects its triggered signal to the given handler, and
    // returns it so the pause, resume and stop items can be kept for setControls.
    const auto item = [this](const char *name, const QString &caption, void (ReadAloud::*handler)()) {
        QAction *action = m_menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    item("N5", QStringLiteral("全文朗读"), &ReadAloud::N5Click);
    item("N6", QStringLiteral("选取指定内容朗读"), &ReadAloud::N6Click);
    item("N7", QStringLiteral("光标位置开始朗读"), &ReadAloud::N7Click);
    m_menu->addSeparator();
    item("N8", QStringLiteral("朗读速递-快"), &ReadAloud::N8Click);
    item("N10", QStringLiteral("朗读速递-标准"), &ReadAloud::N10Click);
    item("N11", QStringLiteral("朗读速递-慢"), &ReadAloud::N11Click);
    m_menu->addSeparator();
    m_pause = item("N13", QStringLiteral("暂停朗读"), &ReadAloud::N13Click);
    m_resume = item("N14", QStringLiteral("继续朗读"), &ReadAloud::N14Click);
    m_stop = item("N15", QStringLiteral("结束朗读"), &ReadAloud::N15Click);
    // Nothing is being read yet, so pause, resume and stop all start disabled.
    setControls(false, false, false);
}

ReadAloud::~ReadAloud() = default;

QString ReadAloud::SpeechText(const QString &piece)
{
    QString text = piece;
    // replace works on the copy and returns it, so the caller's piece is untouched; "a.b" is
    // spoken as "a。b".
    return text.replace(QLatin1Char('.'), QStringLiteral("。"));
}

QStringList ReadAloud::LinesFromCaret(const QStringList &lines, const QString &caretLine)
{
    // indexOf gives the first equal line, so a caret on a repeated line starts at its first copy:
    // for lines {"A","B","A"} and a caret on the last "A", all three are read. No match gives an
    // empty list, and nothing is read.
    const qsizetype first = lines.indexOf(caretLine);
    return first < 0 ? QStringList() : lines.mid(first);
}

SpeechService &ReadAloud::voice()
{
    // Made only once; the callers wrap every voice() call in a SpeechError handler.
    if (!m_voice)
        m_voice = CreateSpeechService();
    return *m_voice;
}

void ReadAloud::setControls(bool pause, bool resume, bool stop)
{
    m_pause->setEnabled(pause);
    m_resume->setEnabled(resume);
    m_stop->setEnabled(stop);
}

void ReadAloud::btn_playMouseDown(Qt::MouseButton button, const QPoint &globalPos)
{
    m_closePopup();
    // The rate is read again on every press, so a rate changed outside the menu becomes the new
    // base of the speed items.
    try {
        *m_baseRate = voice().rate();
    } catch (const SpeechError &) {
        // No repair program is started: the officer is told, and the menu stays closed.
        ShowMsg(26, QStringLiteral("电脑语音组件异常"), 0, m_parent);
        return;
    }
    // Other buttons still refresh the base rate, but they open no menu.
    if (button == Qt::LeftButton)
        m_menu->popup(globalPos);
}

void ReadAloud::quietly(const std::function<void(SpeechService &)> &call)
{
    // A menu command ends at a voice's failure, without a word: what was not handed over
    // is not read, a rate beyond the voice's range leaves the rate as it was.
    try {
        call(voice());
    } catch (const SpeechError &) {
    }
}

void ReadAloud::speakPieces(const QStringList &pieces)
{
    // Pieces are handed over one at a time; a failure at one piece drops it and every piece after
    // it.
    quietly([&pieces](SpeechService &voice) {
        for (const QString &piece : pieces)
            voice.speak(SpeechText(piece));
    });
}

void ReadAloud::N5Click()
{
    m_closePopup();
    setControls(true, false, true);
    speakPieces(m_content->lines());
}

void ReadAloud::N6Click()
{
    m_closePopup();
    setControls(true, true, true);
    // A selection across lines holds paragraph separators; the voice reads line breaks.
    QString selection = m_content->textCursor().selectedText();
    selection.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    speakPieces({selection});
}

void ReadAloud::N7Click()
{
    m_closePopup();
    setControls(true, true, true);
    // The caret's line is matched by its text against the editor's lines, not by its position.
    speakPieces(LinesFromCaret(m_content->lines(), m_content->textCursor().block().text()));
}

void ReadAloud::setRate(int rate)
{
    quietly([rate](SpeechService &voice) { voice.setRate(rate); });
}

void ReadAloud::N8Click()
{
    m_closePopup();
    // The speed items step from the base rate, not from the current rate: with a base of 0, 快 sets
    // 5, 标准 sets 0 and 慢 sets -5, however often they are chosen.
    setRate(*m_baseRate + 5);
}

void ReadAloud::N10Click()
{
    m_closePopup();
    setRate(*m_baseRate);
}

void ReadAloud::N11Click()
{
    m_closePopup();
    setRate(*m_baseRate - 5);
}

void ReadAloud::N13Click()
{
    m_closePopup();
    // Pausing enables only resume and stop; resuming below reverses that for pause and resume.
    setControls(false, true, true);
    quietly([](SpeechService &voice) { voice.pause(); });
}

void ReadAloud::N14Click()
{
    m_closePopup();
    setControls(true, false, true);
    quietly([](SpeechService &voice) { voice.resume(); });
}

void ReadAloud::N15Click()
{
    m_closePopup();
    setControls(false, false, false);
    // Stop does not go through voice(), so a voice that was never made is not created just to be
    // released.
    if (m_voice)
        m_voice->release();
}

} // namespace bilu
