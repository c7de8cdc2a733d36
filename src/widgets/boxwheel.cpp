#include "widgets/boxwheel.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>

namespace bilu {
namespace {

// Spin boxes take in the date and time boxes, Bilu's empty-capable date box among them.
bool isBox(const QObject *object)
{
    return qobject_cast<const QComboBox *>(object) || qobject_cast<const QAbstractSpinBox *>(object);
}

// Qt hands the focus to a box with wheel focus before the box sees the wheel, which would
// then change it: such a box takes the focus from a click or Tab only.
void noWheelFocus(QWidget *box)
{
    if (box->focusPolicy() == Qt::WheelFocus)
        box->setFocusPolicy(Qt::StrongFocus);
}

class BoxWheelRule final : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Every event of the program passes here: the type is checked before anything else.
        switch (event->type()) {
        case QEvent::Polish:
            // Once for each box, before it is first shown.
            if (isBox(watched))
                noWheelFocus(static_cast<QWidget *>(watched));
            return false;
        case QEvent::Wheel:
            // A wheel the box leaves goes on to its parents: the panel or the table under
            // it, whose scroll area scrolls. Over the text of an editable list or of a spin
            // box the wheel reaches the box next, as its parent; an open list's popup is a
            // window of its own and scrolls as ever.
            if (isBox(watched) && !static_cast<QWidget *>(watched)->hasFocus()) {
                event->ignore();
                return true;
            }
            return false;
        default:
            return false;
        }
    }
};

} // namespace

void InstallBoxWheelRule()
{
    static QPointer<BoxWheelRule> installed;
    if (installed || !qApp)
        return;
    installed = new BoxWheelRule(qApp);
    qApp->installEventFilter(installed);
    // Boxes made before, if any.
    for (QWidget *widget : QApplication::allWidgets()) {
        if (isBox(widget))
            noWheelFocus(widget);
    }
}

} // namespace bilu
