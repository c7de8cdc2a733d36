#pragma once

#include "platform/capture/capturedevices.h"
#include "platform/capture/icapturecamera.h"

#include <memory>

namespace bilu {

// Counts of one camera since its last start, for benchmarks and tests.
struct CaptureStatistics
{
    quint64 framesCaptured = 0; // frames that left the overlay
    quint64 framesEncoded = 0;  // video frames that reached the file
    quint64 framesShown = 0;    // frames handed to the UI thread
    // The number of the frame the last frameReady carried: frames are numbered from 1 as
    // they leave the overlay, so a frame numbered two past framesCaptured read after a
    // change of the overlay was drawn after that change.
    quint64 shownFrame = 0;
};

// A camera on GStreamer: one pipeline per camera, built for a preview or for a recording
// (which shows its picture too), so preview and recording share one source.
//
//   source ! caps ! [jpegdec] ! videoconvert ! videoscale ! clockoverlay ! tee
//   tee ! leaky queue ! videoconvert ! appsink              (frames for the UI thread)
//   tee ! queue ! videoconvert ! avenc_wmv2 ! asf muxer     (recording)
//   microphone ! queue ! audioconvert ! audioresample ! avenc_wmav2 ! asf muxer ! filesink
//
// Streaming runs on GStreamer's threads; frames and bus messages reach the UI thread by
// queued calls. A stop sends end-of-stream and waits, bounded, until the muxer has
// written its header and index; destroying a recording camera finishes its file the same
// way.
class CaptureCamera final : public ICaptureCamera
{
    Q_OBJECT
public:
    // Selects the first device of each list when there is one.
    explicit CaptureCamera(const CaptureDeviceList &devices, QObject *parent = nullptr);
    ~CaptureCamera() override;

    QStringList videoDevices() const override;
    QStringList audioDevices() const override;
    int videoDevice() const override;
    void setVideoDevice(int index) override;
    int audioDevice() const override;
    void setAudioDevice(int index) override;
    void useNearestVideoSize(QSize size) override;
    QSize frameSize() const override;

    QString overlayText() const override;
    void setOverlayText(const QString &text) override;
    int overlayFontSize() const override;
    void setOverlayFontSize(int points) override;
    QPoint overlayPosition() const override;
    void setOverlayPosition(QPoint leftTop) override;
    bool overlayEnabled() const override;
    void setOverlayEnabled(bool enabled) override;

    State state() const override;
    void startPreview() override;
    void stopPreview() override;
    void startRecording(const QString &path) override;
    QString stopRecording() override;
    QString recordingFileName() const override;
    void snapshot(const QString &path) override;

    QList<ColourControl> colourControls() override;
    void setColourControl(const QString &name, int value) override;

    CaptureStatistics statistics() const;

    struct Private;

private:
    void takeFrame();
    void handleBusProblem(quint64 generation);

    std::unique_ptr<Private> d;
};

} // namespace bilu
