#pragma once

#include "platform/capture/capturecamera.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

namespace bilu::test {

// The harness's test devices, by their index in the lists.
enum HarnessVideo { Black1, Black2, Adjustable, Unopenable, Failing, Ending };
// ExclusiveMicrophone can serve one capture at a time, as a sound card without a sound server.
enum HarnessAudio { Microphone1, Microphone2, UnopenableMicrophone, ExclusiveMicrophone };

// Lists only the harness's test devices through the device monitor (idempotent).
void UseCaptureHarness();

// Breaks every Failing device that is running now; one started later runs until the next call.
void FailRunningDevices();

// Waits for `count` more frames of the camera and returns the last; null on a timeout.
QImage NextFrame(ICaptureCamera &camera, int count = 1);

// The first frame the overlay draws after this call, so after every change made before
// it, with the span of wall-clock seconds (as time() reads them, the clock the overlay
// shows) in which it was drawn; a null image on a timeout.
struct DrawnFrame
{
    QImage image;
    qint64 earliest = 0;
    qint64 latest = 0;
};
DrawnFrame FrameDrawnFromNow(CaptureCamera &camera);

// The pixels brighter than the threshold inside `area`: how many, and their bounds.
struct LightPixels
{
    int count = 0;
    QRect bounds;
};
LightPixels FindLightPixels(const QImage &image, const QRect &area, int threshold = 128);

// The overlay as the clock overlay should draw `markup` on a black frame.
QImage RenderOverlayReference(const QString &markup, int points, QSize frame);

// What a demuxer reads of a recording.
struct MediaInfo
{
    QString error;
    QString container;
    QString video; // media type
    int wmvVersion = 0;
    QSize videoSize;
    QString audio;
    int wmaVersion = 0;
    double seconds = 0;
};
MediaInfo ReadMedia(const QString &path);

// The n-th decoded frame of a recording (BGRx), null when there is none.
QImage DecodeFrame(const QString &path, int n);

} // namespace bilu::test
