#pragma once

#include "core/error.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

namespace bilu {

// A capture failure; its message is the text the window shows.
class CaptureError : public Error
{
public:
    using Error::Error;
};

// One colour-balance control of a video source.
struct ColourControl
{
    QString name;  // the source's own channel name, e.g. "BRIGHTNESS"
    QString label; // 亮度, 对比度, 饱和度 or 色调
    int minimum = 0;
    int maximum = 0;
    int value = 0;

    bool operator==(const ColourControl &) const = default;
};

// What a recording window needs of one camera, so the window can be tested with a fake.
// Every call runs on the UI thread; the calls that can fail throw CaptureError and leave
// the camera as it was or idle, never half-running.
class ICaptureCamera : public QObject
{
    Q_OBJECT
public:
    enum class State { Idle, Previewing, Recording };
    Q_ENUM(State)

    using QObject::QObject;

    // Device lists as read when the camera was made: one display name per entry, the
    // position is the index, -1 selects none.
    virtual QStringList videoDevices() const = 0;
    virtual QStringList audioDevices() const = 0;
    virtual int videoDevice() const = 0;
    virtual void setVideoDevice(int index) = 0;
    virtual int audioDevice() const = 0;
    virtual void setAudioDevice(int index) = 0;

    // Capture at the chosen device's size nearest to this one (768 x 576 until set).
    virtual void useNearestVideoSize(QSize size) = 0;
    // The capture size of the chosen video device; empty when none is chosen.
    virtual QSize frameSize() const = 0;

    // The overlay string holds "%sys_time[pattern]%" where the running local date and
    // time go; the pattern uses yyyy, mm, dd, hh, nn, ss.
    virtual QString overlayText() const = 0;
    virtual void setOverlayText(const QString &text) = 0;
    virtual int overlayFontSize() const = 0;
    virtual void setOverlayFontSize(int points) = 0;
    virtual QPoint overlayPosition() const = 0;
    virtual void setOverlayPosition(QPoint leftTop) = 0;
    virtual bool overlayEnabled() const = 0;
    virtual void setOverlayEnabled(bool enabled) = 0;

    virtual State state() const = 0;
    // A preview switch never touches a running recording, which shows its picture anyway.
    virtual void startPreview() = 0;
    virtual void stopPreview() = 0;
    // Records picture and sound to a new file; an existing file is never overwritten.
    virtual void startRecording(const QString &path) = 0;
    // Finishes the file and returns its path; the camera is idle afterwards.
    virtual QString stopRecording() = 0;
    // The file of the current or last recording.
    virtual QString recordingFileName() const = 0;
    // Writes the current frame, overlay included, as a new JPEG file at the capture size.
    virtual void snapshot(const QString &path) = 0;

    // The chosen video source's brightness, contrast, saturation and hue; empty when it
    // has none.
    virtual QList<ColourControl> colourControls() = 0;
    virtual void setColourControl(const QString &name, int value) = 0;

signals:
    // A frame after the overlay, at the capture size.
    void frameReady(const QImage &frame);
    void stateChanged(bilu::ICaptureCamera::State state);
    // A running camera stopped on an error (a device gone, a disk full); the camera is idle.
    void failed(const QString &message);
};

} // namespace bilu
