/*
 * Measures where the window manager places a modal window. A zero-delay timer set before open()
 * fires inside the modal's event loop. It waits for exposure, polls the frame and closes the
 * window, letting open() return.
 */
#include "support/modal_frame.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace bilu::test {

QRect FrameOfModal(const std::function<void()> &open, const QRect &area, int wait)
{
    QRect frame;
    QTimer::singleShot(0, [&] {
        QWidget *modal = nullptr;
        const auto mapped = [&] {
            modal = QApplication::activeModalWidget();
            return modal && modal->windowHandle() && modal->windowHandle()->isExposed();
        };
        // When no modal is exposed within wait milliseconds, frame stays empty and no window is
        // closed.
        if (!QTest::qWaitFor(mapped, wait))
            return;
        // The real frame, not Qt's idea of it, which lags behind the window manager.
        const auto inside = [&] {
            frame = modal->windowHandle()->frameGeometry();
            return area.contains(frame);
        };
        (void)QTest::qWaitFor(inside, wait);
        modal->close();
    });
    open();
    return frame;
}

} // namespace bilu::test
