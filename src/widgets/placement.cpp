#include "widgets/placement.h"

#include <QScreen>
#include <QWidget>

namespace bilu {

void CentreWindow(QWidget *window, const QWidget *over)
{
    const QRect area = over && over != window ? over->frameGeometry()
                                              : (window->screen() ? window->screen()->availableGeometry() : QRect());
    if (area.isValid())
        window->move(area.center() - window->rect().center());
}

} // namespace bilu
