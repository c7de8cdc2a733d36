#include "widgets/enterfocus.h"

#include <QKeyEvent>
#include <QWidget>

namespace bilu {
namespace {

class EnterMovesFocus final : public QObject
{
public:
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
        // The next control in the window's tab order that can take the focus.
        QWidget *next = control->nextInFocusChain();
        while (next && next != control && !(next->isVisible() && next->isEnabled() && next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        if (next && next != control)
            next->setFocus(Qt::TabFocusReason);
        return true;
    }
};

} // namespace

void MoveFocusOnEnter(QWidget *control)
{
    static EnterMovesFocus filter;
    control->installEventFilter(&filter);
}

} // namespace bilu
