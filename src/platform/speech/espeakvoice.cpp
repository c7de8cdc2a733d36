/*
 * Wraps espeak-ng behind one process-wide mutex that every public call takes. The first call loads
 * the engine and the Mandarin voice. Synthesis runs in synchronous mode, so the engine calls
 * collect on the calling thread, and collect appends the samples to the buffer g_target points at
 * during one synthesize call.
 */
#include "platform/speech/espeakvoice.h"

#include "platform/speech/speechservice.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <cmath>
#include <mutex>

namespace bilu::EspeakVoice {
namespace {

std::mutex g_engine;
bool g_loaded = false;
int g_sampleRate = 0;
QByteArray *g_target = nullptr; // where the callback appends, under g_engine

// Count is in samples, each a short: 3 samples append 6 bytes.
int collect(short *samples, int count, espeak_EVENT *)
{
    if (samples && count > 0 && g_target)
        g_target->append(reinterpret_cast<const char *>(samples), qsizetype(count) * qsizetype(sizeof(short)));
    return 0; // go on
}

QString statusText(espeak_ng_STATUS status)
{
    char text[512] = {};
    espeak_ng_GetStatusCodeMessage(status, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

void loadLocked()
{
    // g_loaded is set only at the end, so a failed start throws and the next call tries again.
    if (g_loaded)
        return;
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    espeak_ng_ClearErrorContext(&context);
    if (status == ENS_OK)
        status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
    if (status != ENS_OK)
        throw SpeechError(QStringLiteral("语音引擎无法启动：%1").arg(statusText(status)));
    espeak_SetSynthCallback(collect);
    status = espeak_ng_SetVoiceByName("cmn");
    if (status != ENS_OK)
        throw SpeechError(QStringLiteral("没有普通话语音：%1").arg(statusText(status)));
    g_sampleRate = espeak_ng_GetSampleRate();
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
    // Doubles every 10 steps: rate 10 gives twice espeakRATE_NORMAL, -10 half of it, and 5 about
    // 1.41 times.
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
    espeak_ng_STATUS status = espeak_ng_SetParameter(espeakRATE, wordsPerMinute(rate), 0);
    // The size passed to Synthesize counts the NUL that QByteArray keeps after its data.
    if (status == ENS_OK) {
        // Plain text: markup characters are read, never obeyed.
        status = espeak_ng_Synthesize(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                                      espeakCHARS_UTF8, nullptr, nullptr);
    }
    // Cleared before the error check, so a failed synthesis leaves no pointer to the local buffer.
    g_target = nullptr;
    if (status != ENS_OK)
        throw SpeechError(QStringLiteral("语音合成失败：%1").arg(statusText(status)));
    return pcm;
}

} // namespace bilu::EspeakVoice
