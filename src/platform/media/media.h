#pragma once

#include "platform/capture/capturesystem.h"
#include "platform/capture/icapturecamera.h"

#include <QList>

#include <memory>
#include <utility>

namespace bilu {

class SpeechService;

// What the program asks of the GStreamer code. That code and GStreamer live in the module
// bilu-media.so, opened on the first call below, so that GStreamer and every library it
// loads cost nothing at start. A program that links the GStreamer code itself (tests,
// benches) is served by that code, which announces itself through LinkCaptureMedia and
// LinkSpeechMedia.
struct CaptureMedia
{
    // The elements this machine lacks; with testSources, Bilu's test cameras and
    // microphones are offered first. Throws CaptureError.
    QList<MissingCaptureElement> (*selfCheck)(bool testSources);
    // Two cameras over one reading of the device lists. Throws CaptureError.
    std::pair<std::unique_ptr<ICaptureCamera>, std::unique_ptr<ICaptureCamera>> (*makeCameras)();
};

struct SpeechMedia
{
    // The player of the desktop's sound output, with the espeak-ng voice.
    std::unique_ptr<SpeechService> (*makePlayer)();
};

// The capture functions; throws CaptureError when the module cannot be opened.
const CaptureMedia &Capture();
// The speech functions; throws SpeechError when the module cannot be opened.
const SpeechMedia &Speech();

// Called by the GStreamer code when it is linked into the program.
void LinkCaptureMedia(const CaptureMedia *functions);
void LinkSpeechMedia(const SpeechMedia *functions);

// The GStreamer code's own functions (bilu_platform_capture and bilu_platform_speech).
const CaptureMedia &GStreamerCapture();
const SpeechMedia &GStreamerSpeech();

// What the module's entry point hands back (its name: MediaModuleEntry).
struct MediaModule
{
    int version;
    const CaptureMedia *capture;
    const SpeechMedia *speech;
};
inline constexpr int MediaModuleVersion = 1;
inline constexpr const char *MediaModuleEntry = "bilu_media_module";

} // namespace bilu
