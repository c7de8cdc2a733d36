// The entry point of bilu-media.so: the GStreamer code behind platform/media/media.h.
#include "platform/media/media.h"

extern "C" __attribute__((visibility("default"))) const bilu::MediaModule *bilu_media_module()
{
    static const bilu::MediaModule module{bilu::MediaModuleVersion, &bilu::GStreamerCapture(),
                                             &bilu::GStreamerSpeech()};
    return &module;
}
