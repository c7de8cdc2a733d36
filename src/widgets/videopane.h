#pragma once

#include <QImage>
#include <QWidget>

namespace bilu {

class ICaptureCamera;

// The pane a camera's picture is painted into, scaled to the pane's size with its
// proportions kept; black while the camera shows nothing. No native window is involved,
// so it works offscreen, under X11 and under Wayland alike.
class VideoPane : public QWidget
{
    Q_OBJECT
public:
    explicit VideoPane(QWidget *parent = nullptr);

    // Shows the camera's frames from now on and goes black when it stops.
    void setCamera(ICaptureCamera *camera);
    QImage frame() const { return m_frame; }

public slots:
    void showFrame(const QImage &frame);
    void clear();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_frame;
    QMetaObject::Connection m_frames;
    QMetaObject::Connection m_states;
};

} // namespace bilu
