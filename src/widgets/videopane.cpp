/*
 * Paints the last frame a camera sent, scaled and centred on black. setCamera drops the old
 * camera's two connections and frame first, and the pane clears itself when the camera reports
 * Idle.
 */
#include "widgets/videopane.h"

#include "platform/capture/icapturecamera.h"

#include <QPainter>

namespace bilu {

VideoPane::VideoPane(QWidget *parent) : QWidget(parent)
{
    // Each paint first fills the whole pane black, so Qt needn't erase it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void VideoPane::setCamera(ICaptureCamera *camera)
{
    disconnect(m_frames);
    disconnect(m_states);
    clear();
    if (!camera)
        return;
    m_frames = connect(camera, &ICaptureCamera::frameReady, this, &VideoPane::showFrame);
    m_states = connect(camera, &ICaptureCamera::stateChanged, this, [this](ICaptureCamera::State state) {
        if (state == ICaptureCamera::State::Idle)
            clear();
    });
}

void VideoPane::showFrame(const QImage &frame)
{
    m_frame = frame;
    update();
}

void VideoPane::clear()
{
    m_frame = QImage();
    update();
}

void VideoPane::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_frame.isNull())
        return;
    // A 640x480 frame in an 800x300 pane scales to 400x300 and is centred, leaving 200-pixel black
    // bands on both sides.
    QSize shown = m_frame.size().scaled(size(), Qt::KeepAspectRatio);
    QRect target(QPoint(), shown);
    target.moveCenter(rect().center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_frame);
}

} // namespace bilu
