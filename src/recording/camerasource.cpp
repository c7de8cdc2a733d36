/*
 * Chooses the camera source a recording window takes its self-check and cameras from. A source
 * installed by setCameraSource is used while it is set; otherwise a function-local source passes
 * both calls to a new Capture object.
 */
#include "recording/camerasource.h"

#include "platform/media/media.h"
#include "services/systeminfo.h"

namespace bilu {

namespace {

class GStreamerCameras final : public CameraSource
{
public:
    QList<MissingCaptureElement> selfCheck() override
    {
        return Capture().selfCheck(SystemInfo().CaptureTestSources);
    }

    Cameras makeCameras() override
    {
        return Capture().makeCameras();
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
