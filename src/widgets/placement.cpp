#include "widgets/placement.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace bilu {
namespace {

// The frame around the last window the window manager framed: the best guess for the
// frame of a window it has not framed yet.
QMargins &lastFrame()
{
    static QMargins frame;
    return frame;
}

// The frame the window manager draws around a window: the real one once the window is
// mapped (none for the program's own skinned frames), else a guess.
QMargins expectedFrame(const QWidget *window, bool *known)
{
    *known = true;
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    if (const QWindow *handle = window->windowHandle(); handle && handle->isExposed()) {
        const QMargins frame = handle->frameMargins();
        if (!frame.isNull())
            lastFrame() = frame;
        return frame;
    }
    *known = false;
    if (!lastFrame().isNull())
        return lastFrame();
    for (const QWindow *other : QGuiApplication::topLevelWindows()) {
        if (other->isExposed() && !other->frameMargins().isNull())
            return other->frameMargins();
    }
    const QStyle *style = window->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    return QMargins(border, style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window) + border, border, border);
}

// The frame moved, as little as it takes, inside the area; a frame larger than the area
// keeps its top left corner (caption, system menu) inside.
QRect inside(QRect frame, const QRect &area)
{
    frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())));
    frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
    return frame;
}

// Puts the window's frame at a point. move() goes by Qt's own idea of the frame, empty
// until the window manager has framed the window: the client area is placed instead.
void moveFrameTo(QWidget *window, const QPoint &corner, const QMargins &frame)
{
    const QPoint client = corner + QPoint(frame.left(), frame.top());
    window->move(window->pos() + (client - window->geometry().topLeft()));
}

// True when the window system shows `over` and has said where: a window just shown is
// not mapped yet, and Qt's idea of where it stands may be anything until it is.
bool standsOn(const QWidget *over, const QRect &area)
{
    if (!over || !over->isVisible() || over->isMinimized())
        return false;
    const QWindow *handle = over->windowHandle();
    return handle && handle->isExposed() && over->geometry().intersects(area);
}

// True when a window stands apart from the modal window: neither belongs to the other.
bool apart(const QWindow *handle, const QWindow *modal)
{
    return modal && handle && modal != handle && !modal->isAncestorOf(handle, QWindow::IncludeTransients)
           && !handle->isAncestorOf(modal, QWindow::IncludeTransients);
}

void keepInside(QWidget *window, const QWindow *handle)
{
    const QScreen *screen = handle->screen();
    if (!screen)
        return;
    bool known = false;
    const QMargins frame = expectedFrame(window, &known);
    const QRect now = window->geometry().marginsAdded(frame);
    const QRect moved = inside(now, screen->availableGeometry());
    if (moved != now)
        moveFrameTo(window, moved.topLeft(), frame);
}

// Moves a window inside its screen's available area once the window manager has framed
// it: its placement could only guess the frame.
class FrameWatch final : public QObject
{
public:
    FrameWatch(QWidget *window, QWindow *handle) : QObject(handle), m_window(window)
    {
        setObjectName(QStringLiteral("FrameWatch"));
        handle->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *handle = static_cast<QWindow *>(watched);
        if (event->type() == QEvent::Expose && handle->isExposed()) {
            if (m_window)
                keepInside(m_window, handle);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
};

// The rules of InstallWindowPlacement, applied as a window's native window is about to be
// mapped: after the widget's own showEvent (a message box has its final size by then),
// before the window manager sees the window.
class ShowRules final : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWindowType())
            shown(static_cast<QWindow *>(watched));
        return false;
    }

private:
    static void shown(QWindow *handle)
    {
        if (!handle->isTopLevel() || (handle->type() != Qt::Window && handle->type() != Qt::Dialog))
            return;
        if (QWindow *modal = QGuiApplication::modalWindow(); apart(handle, modal))
            handle->setTransientParent(modal);

        auto *dialog = qobject_cast<QDialog *>(QWidget::find(handle->winId()));
        if (!dialog || dialog->testAttribute(Qt::WA_Moved)
            || (dialog->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
            return;
        const QWidget *parent = dialog->parentWidget();
        PlaceWindow(dialog, parent ? parent->window() : QApplication::activeWindow());
    }
};

} // namespace

void PlaceWindow(QWidget *window, const QWidget *over)
{
    if (over)
        over = over->window();
    if (over == window || (over && !over->isVisible()))
        over = nullptr;
    QScreen *screen = over && over->screen() ? over->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    bool known = false;
    const QMargins frame = expectedFrame(window, &known);
    QRect placed(QPoint(), window->size().grownBy(frame));
    // Centred on the window's inner area: Qt may keep frame margins it read while the window
    // manager was still framing the window, and then measures a frame that is not there.
    placed.moveCenter(standsOn(over, area) ? over->geometry().center() : area.center());
    moveFrameTo(window, inside(placed, area).topLeft(), frame);
    QWindow *handle = window->windowHandle();
    if (!known && handle && !handle->findChild<QObject *>(QStringLiteral("FrameWatch"), Qt::FindDirectChildrenOnly))
        new FrameWatch(window, handle);
}

bool IsApartFromModalWindow(const QWidget *window)
{
    return apart(window->windowHandle(), QGuiApplication::modalWindow());
}

void InstallWindowPlacement()
{
    static QPointer<ShowRules> rules;
    if (!rules) {
        rules = new ShowRules;
        rules->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(rules);
    }
}

} // namespace bilu
