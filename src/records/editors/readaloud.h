#pragma once

#include <QObject>
#include <QPoint>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QWidget;

namespace bilu {

class ConversationEdit;
class SpeechService;

// 朗读》 of every record editor: the menu "PopupMenu3" reads the conversation aloud (whole,
// selection, from the caret's line), sets the speed against the base rate and pauses,
// resumes or stops. The editor's voice is made on first use and lives with the editor. Only
// the button reports a voice that fails; the menu commands end quietly.
class ReadAloud : public QObject
{
    Q_OBJECT

public:
    // baseRate: where the kind keeps the base of the speed commands (it outlives the editor).
    // closePopup runs first in every handler.
    ReadAloud(ConversationEdit *content, int *baseRate, std::function<void()> closePopup, QWidget *parent);
    ~ReadAloud() override;

    // A piece as it is spoken: every "." read as "。".
    static QString SpeechText(const QString &piece);
    // The lines read from the caret: from the first line equal to the caret's line on.
    static QStringList LinesFromCaret(const QStringList &lines, const QString &caretLine);

    // A mouse button pressed on 朗读》: the base rate is read again; the left button opens
    // the menu at the pointer. A voice that fails shows message 26 and no menu.
    void btn_playMouseDown(Qt::MouseButton button, const QPoint &globalPos);
    void N5Click();  // 全文朗读
    void N6Click();  // 选取指定内容朗读
    void N7Click();  // 光标位置开始朗读
    void N8Click();  // 朗读速递-快
    void N10Click(); // 朗读速递-标准
    void N11Click(); // 朗读速递-慢
    void N13Click(); // 暂停朗读
    void N14Click(); // 继续朗读
    void N15Click(); // 结束朗读

    QMenu *menu() const { return m_menu; }

private:
    SpeechService &voice();
    void setControls(bool pause, bool resume, bool stop);
    void quietly(const std::function<void(SpeechService &)> &call);
    void speakPieces(const QStringList &pieces);
    void setRate(int rate);

    ConversationEdit *m_content;
    int *m_baseRate;
    std::function<void()> m_closePopup;
    QWidget *m_parent;
    QMenu *m_menu;
    QAction *m_pause;
    QAction *m_resume;
    QAction *m_stop;
    std::unique_ptr<SpeechService> m_voice;
};

} // namespace bilu
