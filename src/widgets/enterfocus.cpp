#include "widgets/enterfocus.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace bilu {
namespace {

class EnterMovesFocus final : public QObject
{
public:
    explicit EnterMovesFocus(bool keepKey) : m_keepKey(keepKey) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() & ~Qt::KeypadModifier)
            return false;
        auto *control = qobject_cast<QWidget *>(watched);
        if (!control || !control->window())
            return false;
        if (m_keepKey) {
            // The control takes the key first; the filter lets that delivery through.
            if (m_delivering)
                return false;
            m_delivering = true;
            QCoreApplication::sendEvent(control, event);
            m_delivering = false;
        }
        // The next control in the window's tab order that can take the focus.
        QWidget *next = control->nextInFocusChain();
        while (next && next != control && !(next->isVisible() && next->isEnabled() && next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        if (next && next != control)
            next->setFocus(Qt::TabFocusReason);
        return true;
    }

private:
    bool m_keepKey;
    bool m_delivering = false;
};

} // namespace

void MoveFocusOnEnter(QWidget *control, bool controlKeepsKey)
{
    // Enter is a new line in a multi-line box.
    if (qobject_cast<QPlainTextEdit *>(control) || qobject_cast<QTextEdit *>(control))
        return;
    static EnterMovesFocus moves(false);
    static EnterMovesFocus movesAfterKey(true);
    control->installEventFilter(controlKeepsKey ? &movesAfterKey : &moves);
}

} // namespace bilu
