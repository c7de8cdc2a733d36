#pragma once

#include <QByteArray>
#include <QString>

namespace bilu {

// espeak-ng's Mandarin voice ("cmn"), loaded once for the process. The engine is not
// reentrant: every call takes one process-wide lock.
namespace EspeakVoice {

// Loads the engine and selects the voice; raises SpeechError when either fails.
void load();

// Samples per second of the PCM that synthesize returns (mono, signed 16 bit, native order).
int sampleRate();

// Words per minute of a rate on the voice's scale (0 normal, -10..10): each step of 5 is a
// factor of the square root of two, so every step of the speed menu is clearly heard.
int wordsPerMinute(int rate);

// The text spoken at the rate as PCM; raises SpeechError.
QByteArray synthesize(const QString &text, int rate);

} // namespace EspeakVoice

} // namespace bilu
