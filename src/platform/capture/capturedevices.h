#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

namespace bilu {

// The video and audio capture devices the GStreamer device monitor lists at one moment.
// A recording window reads them once and gives the same list to both its cameras.
// Sound-server monitor sources are not microphones and are left out.
class CaptureDeviceList
{
public:
    // Starts GStreamer and asks the device monitor. Throws CaptureError.
    static CaptureDeviceList probe();

    CaptureDeviceList();
    ~CaptureDeviceList();
    CaptureDeviceList(const CaptureDeviceList &);
    CaptureDeviceList &operator=(const CaptureDeviceList &);

    QStringList videoNames() const;
    QStringList audioNames() const;

    struct Devices;
    const Devices &devices() const { return *m_devices; }

private:
    std::shared_ptr<const Devices> m_devices;
};

// The caps a device should be opened with: of the raw or JPEG formats in `deviceCaps`, the
// size nearest to `target`, then the frame rate nearest to 25 a second, raw before JPEG;
// ranges are fixed at the target. Empty when the device offers neither kind.
QString NearestCaptureCaps(const QString &deviceCaps, QSize target);

} // namespace bilu
