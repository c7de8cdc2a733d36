#include "platform/speech/espeakvoice.h"

#include "platform/speech/speechservice.h"

#include "core/lazylibrary.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <cmath>
#include <mutex>

namespace bilu::EspeakVoice {
namespace {

// The engine's functions, from the library opened on first use: it loads sound and codec
// libraries that the program does not need until something is read aloud.
struct Espeak
{
    decltype(&espeak_ng_InitializePath) InitializePath = nullptr;
    decltype(&espeak_ng_Initialize) Initialize = nullptr;
    decltype(&espeak_ng_ClearErrorContext) ClearErrorContext = nullptr;
    decltype(&espeak_ng_InitializeOutput) InitializeOutput = nullptr;
    decltype(&espeak_ng_GetStatusCodeMessage) GetStatusCodeMessage = nullptr;
    decltype(&espeak_SetSynthCallback) SetSynthCallback = nullptr;
    decltype(&espeak_ng_SetVoiceByName) SetVoiceByName = nullptr;
    decltype(&espeak_ng_GetSampleRate) GetSampleRate = nullptr;
    decltype(&espeak_ng_SetParameter) SetParameter = nullptr;
    decltype(&espeak_ng_Synthesize) Synthesize = nullptr;
};

// Raises SpeechError when the library cannot be loaded.
const Espeak &espeak()
{
    static const LazyApi<Espeak> api("libespeak-ng.so.1", [](LazyLibrary &lib, Espeak &e) {
        return lib.bind(e.InitializePath, "espeak_ng_InitializePath") && lib.bind(e.Initialize, "espeak_ng_Initialize")
               && lib.bind(e.ClearErrorContext, "espeak_ng_ClearErrorContext")
               && lib.bind(e.InitializeOutput, "espeak_ng_InitializeOutput")
               && lib.bind(e.GetStatusCodeMessage, "espeak_ng_GetStatusCodeMessage")
               && lib.bind(e.SetSynthCallback, "espeak_SetSynthCallback")
               && lib.bind(e.SetVoiceByName, "espeak_ng_SetVoiceByName") && lib.bind(e.GetSampleRate, "espeak_ng_GetSampleRate")
               && lib.bind(e.SetParameter, "espeak_ng_SetParameter") && lib.bind(e.Synthesize, "espeak_ng_Synthesize");
    });
    return api.get([] { return SpeechError(QStringLiteral("语音引擎无法启动：语音组件libespeak-ng无法加载")); });
}

std::mutex g_engine;
bool g_loaded = false;
int g_sampleRate = 0;
QByteArray *g_target = nullptr; // where the callback appends, under g_engine

int collect(short *samples, int count, espeak_EVENT *)
{
    if (samples && count > 0 && g_target)
        g_target->append(reinterpret_cast<const char *>(samples), qsizetype(count) * qsizetype(sizeof(short)));
    return 0; // go on
}

QString statusText(espeak_ng_STATUS status)
{
    char text[512] = {};
    espeak().GetStatusCodeMessage(status, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

void loadLocked()
{
    if (g_loaded)
        return;
    const Espeak &e = espeak();
    e.InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = e.Initialize(&context);
    e.ClearErrorContext(&context);
    if (status == ENS_OK)
        status = e.InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
    if (status != ENS_OK)
        throw SpeechError(QStringLiteral("语音引擎无法启动：%1").arg(statusText(status)));
    e.SetSynthCallback(collect);
    status = e.SetVoiceByName("cmn");
    if (status != ENS_OK)
        throw SpeechError(QStringLiteral("没有普通话语音：%1").arg(statusText(status)));
    g_sampleRate = e.GetSampleRate();
    g_loaded = true;
}

} // namespace

void load()
{
    std::lock_guard lock(g_engine);
    loadLocked();
}

int sampleRate()
{
    std::lock_guard lock(g_engine);
    loadLocked();
    return g_sampleRate;
}

int wordsPerMinute(int rate)
{
    return int(std::lround(espeakRATE_NORMAL * std::pow(2.0, rate / 10.0)));
}

QByteArray synthesize(const QString &text, int rate)
{
    std::lock_guard lock(g_engine);
    loadLocked();
    QByteArray pcm;
    const QByteArray utf8 = text.toUtf8();
    if (utf8.isEmpty())
        return pcm;
    g_target = &pcm;
    espeak_ng_STATUS status = espeak().SetParameter(espeakRATE, wordsPerMinute(rate), 0);
    if (status == ENS_OK) {
        // Plain text: markup characters are read, never obeyed.
        status = espeak().Synthesize(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                                      espeakCHARS_UTF8, nullptr, nullptr);
    }
    g_target = nullptr;
    if (status != ENS_OK)
        throw SpeechError(QStringLiteral("语音合成失败：%1").arg(statusText(status)));
    return pcm;
}

} // namespace bilu::EspeakVoice
