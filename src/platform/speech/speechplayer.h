#pragma once

#include "platform/speech/speechservice.h"

#include <memory>

namespace bilu {

// The voice of the record editors: espeak-ng's Mandarin voice speaks each piece into PCM at
// the rate of the moment it starts, and a GStreamer pipeline plays the pieces in order. A
// worker thread synthesises while the pipeline plays; it stays about a second ahead, so a
// rate change is heard soon, and a pause holds both. The tests play into a null sink that
// keeps real time, or into a WAV file.
class SpeechPlayer final : public SpeechService
{
public:
    enum class Output {
        Device, // the desktop's sound output
        Null,   // nowhere, at the pace of real playback
        File,   // a WAV file, as fast as the voice speaks
    };

    explicit SpeechPlayer(Output output = Output::Device, const QString &file = QString());
    ~SpeechPlayer() override;
    SpeechPlayer(const SpeechPlayer &) = delete;
    SpeechPlayer &operator=(const SpeechPlayer &) = delete;

    int rate() override;
    void setRate(int rate) override;
    void speak(const QString &piece) override;
    void pause() override;
    void resume() override;
    void release() override;

    bool connected() const { return m_connection != nullptr; }
    // Milliseconds of speech played by the connected voice; 0 when none is connected.
    qint64 playedMs() const;
    // Ends the speech after the queued pieces, waits until the output has taken all of it
    // (a WAV file is then complete) and lets the voice go. False when that took longer than
    // the timeout or the output failed.
    bool finish(int timeoutMs);

private:
    struct Connection;
    Connection &connection();

    Output m_output;
    QString m_file;
    std::unique_ptr<Connection> m_connection;
};

} // namespace bilu
