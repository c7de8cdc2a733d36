#pragma once

#include "platform/capture/capturesystem.h"
#include "platform/capture/icapturecamera.h"

#include <QList>

#include <memory>
#include <utility>

namespace bilu {

// Where a recording window takes its two cameras from: GStreamer's devices, unless a test
// installs a source of its own.
class CameraSource
{
public:
    using Cameras = std::pair<std::unique_ptr<ICaptureCamera>, std::unique_ptr<ICaptureCamera>>;

    virtual ~CameraSource() = default;
    // The capture elements this machine lacks; run when a window is made. Throws
    // CaptureError.
    virtual QList<MissingCaptureElement> selfCheck() = 0;
    // The two cameras of a new window, over one reading of the device lists. Throws
    // CaptureError.
    virtual Cameras makeCameras() = 0;
};

// The source in use.
CameraSource &cameraSource();
// Installs a source (not owned); null restores GStreamer's.
void setCameraSource(CameraSource *source);

} // namespace bilu
