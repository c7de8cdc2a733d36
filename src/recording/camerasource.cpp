#include "recording/camerasource.h"

#include "platform/capture/capturecamera.h"
#include "platform/capture/capturedevices.h"
#include "services/systeminfo.h"

namespace bilu {

namespace {

class GStreamerCameras final : public CameraSource
{
public:
    QList<MissingCaptureElement> selfCheck() override
    {
        if (SystemInfo().CaptureTestSources)
            EnableCaptureTestSources();
        return CaptureSelfCheck();
    }

    Cameras makeCameras() override
    {
        const CaptureDeviceList devices = CaptureDeviceList::probe();
        return {std::make_unique<CaptureCamera>(devices), std::make_unique<CaptureCamera>(devices)};
    }
};

CameraSource *g_source = nullptr;

} // namespace

CameraSource &cameraSource()
{
    static GStreamerCameras gstreamer;
    return g_source ? *g_source : gstreamer;
}

void setCameraSource(CameraSource *source)
{
    g_source = source;
}

} // namespace bilu
