#pragma once

#include "core/error.h"

#include <QString>

#include <functional>
#include <memory>

namespace bilu {

// A voice that cannot be had or used: the speech engine, its Mandarin voice or the audio
// output failed, or a rate outside the voice's range was asked for.
class SpeechError : public Error
{
public:
    using Error::Error;
};

// The voice of one record editor. Nothing is connected until the first call that needs the
// voice; every call but release connects when not connected and raises SpeechError when
// that fails. A new voice speaks at rate 0.
class SpeechService
{
public:
    static constexpr int MinimumRate = -10;
    static constexpr int MaximumRate = 10;

    virtual ~SpeechService() = default;

    // The current rate: 0 is normal speed, each step of 5 is clearly faster or slower.
    virtual int rate() = 0;
    // Takes effect from the next piece the voice starts; a rate outside
    // MinimumRate..MaximumRate raises SpeechError and keeps the rate.
    virtual void setRate(int rate) = 0;
    // Queues a piece of text behind what is still to be spoken and returns at once.
    virtual void speak(const QString &piece) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Ends the speech in progress, drops the queue and lets the voice go; the next call
    // connects a new voice.
    virtual void release() = 0;
};

// A new voice: the installed factory's, else the espeak-ng player on the sound device.
// Throws SpeechError when the player cannot be loaded.
std::unique_ptr<SpeechService> CreateSpeechService();

// Installs a factory of voices (tests record what is spoken); an empty one restores the
// player.
void SetSpeechServiceFactory(std::function<std::unique_ptr<SpeechService>()> factory);

} // namespace bilu
