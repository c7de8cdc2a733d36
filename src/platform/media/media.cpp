/*
 * Hands out the capture and speech functions. They come either from GStreamer code linked into the
 * program, which has registered through the Link functions, or from bilu-media.so, shared by
 * Capture and Speech. A registered table is checked first on each call, so the module is opened
 * only for a kind that has none registered.
 */
#include "platform/media/media.h"

#include "core/librarytext.h"
#include "core/programmodule.h"
#include "platform/speech/speechservice.h"

namespace bilu {
namespace {

const CaptureMedia *g_linkedCapture = nullptr;
const SpeechMedia *g_linkedSpeech = nullptr;

// The module's functions, or null with the reason in error.
const MediaModule *openModule(QString &error)
{
    // The static opens the module on first use, and later calls get the same outcome, success or
    // failure, with its stored error.
    static const ProgramModule<MediaModule> module("bilu-media.so", BILU_MEDIA_MODULE_BUILT, MediaModuleEntry,
                                                   MediaModuleVersion);
    error = module.error();
    return module.get();
}

} // namespace

const CaptureMedia &Capture()
{
    if (g_linkedCapture)
        return *g_linkedCapture;
    QString error;
    const MediaModule *module = openModule(error);
    if (!module)
        throw WithLibraryText(CaptureError(QStringLiteral("无法加载录像组件bilu-media.so")), error);
    return *module->capture;
}

const SpeechMedia &Speech()
{
    if (g_linkedSpeech)
        return *g_linkedSpeech;
    QString error;
    const MediaModule *module = openModule(error);
    if (!module)
        throw WithLibraryText(SpeechError(QStringLiteral("无法加载朗读组件bilu-media.so")), error);
    return *module->speech;
}

void LinkCaptureMedia(const CaptureMedia *functions)
{
    g_linkedCapture = functions;
}

void LinkSpeechMedia(const SpeechMedia *functions)
{
    g_linkedSpeech = functions;
}

} // namespace bilu
