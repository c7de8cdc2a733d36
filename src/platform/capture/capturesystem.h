#pragma once

#include <QList>
#include <QString>

namespace bilu {

// Starts GStreamer for the process; later calls do nothing. Throws CaptureError.
void InitCapture();

// A test device that the device monitor lists beside the real ones. `source` is a
// GStreamer description of the source, e.g. "videotestsrc is-live=true".
struct CaptureTestDevice
{
    QString name;
    bool video = true;
    QString source;
    // Marked as a sound server's monitor source, which the lists leave out.
    bool monitor = false;
    // Opened by one capture at a time, as a microphone without a sound server is.
    bool exclusive = false;
};

// Two live test cameras and two live test microphones with Chinese names.
QList<CaptureTestDevice> DefaultCaptureTestDevices();

// Adds the test devices to the device lists through the device monitor, so a machine
// without a camera runs the same code ([Capture] TestSources of bilu.ini). With
// `exclusive` the monitor lists nothing else (the test harness). Starts GStreamer.
void EnableCaptureTestSources(bool exclusive = false);

// Replaces the test devices the monitor lists from now on (the test harness).
void SetCaptureTestDevices(const QList<CaptureTestDevice> &devices);

// A GStreamer element that capture needs and the Debian package that brings it.
struct MissingCaptureElement
{
    QString element;
    QString package;

    bool operator==(const MissingCaptureElement &) const = default;
};

// The start-up self-check: the elements that previews, recordings and snapshots need and
// that this machine lacks. Starts GStreamer.
QList<MissingCaptureElement> CaptureSelfCheck();

// "缺少GStreamer组件 …" naming each element and its package.
QString MissingCaptureElementsText(const QList<MissingCaptureElement> &missing);

} // namespace bilu
