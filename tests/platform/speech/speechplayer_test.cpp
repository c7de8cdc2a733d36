// The Mandarin voice and its player on real pipelines: WAV files read back, and a null
// sink that plays at real pace for pause, resume and stop.
#include "platform/speech/espeakvoice.h"
#include "platform/speech/speechplayer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

using namespace bilu;

namespace {

const QString Conversation = QStringLiteral("问：你对本次检查发现的问题有何陈述申辩？答：我们没有异议，会在三日内整改完毕。");

struct Wav
{
    int sampleRate = 0;
    QByteArray samples; // signed 16 bit mono
    double seconds() const { return sampleRate ? samples.size() / 2.0 / sampleRate : 0; }
    double rms() const
    {
        const auto *s = reinterpret_cast<const qint16 *>(samples.constData());
        const qsizetype n = samples.size() / 2;
        double sum = 0;
        for (qsizetype i = 0; i < n; ++i)
            sum += double(s[i]) * s[i];
        return n ? std::sqrt(sum / n) : 0;
    }
};

quint32 le32(const QByteArray &bytes, qsizetype at)
{
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData() + at);
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

Wav readWav(const QString &path)
{
    QFile file(path);
    Wav wav;
    if (!file.open(QIODevice::ReadOnly))
        return wav;
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return wav;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = le32(bytes, at + 4);
        if (id == "fmt ")
            wav.sampleRate = int(le32(bytes, at + 12));
        if (id == "data") {
            wav.samples = bytes.mid(at + 8, size);
            break;
        }
        at += 8 + size + (size & 1);
    }
    return wav;
}

// The pieces spoken at a rate into a WAV file.
Wav spoken(const QString &path, int rate, const QStringList &pieces)
{
    SpeechPlayer player(SpeechPlayer::Output::File, path);
    player.setRate(rate);
    for (const QString &piece : pieces)
        player.speak(piece);
    EXPECT_TRUE(player.finish(30000));
    EXPECT_FALSE(player.connected());
    return readWav(path);
}

bool waitFor(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QThread::msleep(10);
    }
    return true;
}

} // namespace

TEST(SpeechPlayer, SpeaksChineseAndEachStepOfFiveIsClearlyFasterOrSlower)
{
    QTemporaryDir dir;
    const Wav normal = spoken(dir.filePath(QStringLiteral("0.wav")), 0, {Conversation});
    EXPECT_EQ(normal.sampleRate, EspeakVoice::sampleRate());
    EXPECT_GT(normal.seconds(), 3.0);
    EXPECT_GT(normal.rms(), 500.0) << "speech, not silence";

    // Each step of 5 changes the duration by a good fifth at least.
    double previous = 0;
    for (int rate : {-10, -5, 0, 5, 10}) {
        const Wav wav = rate == 0 ? normal : spoken(dir.filePath(QString::number(rate) + QStringLiteral(".wav")), rate, {Conversation});
        if (previous > 0) {
            EXPECT_LT(wav.seconds(), previous * 0.8) << "rate " << rate;
        }
        previous = wav.seconds();
    }

    // Pieces follow one another; an empty one adds nothing.
    const Wav two = spoken(dir.filePath(QStringLiteral("two.wav")), 0, {Conversation, QString(), Conversation});
    EXPECT_NEAR(two.seconds(), 2 * normal.seconds(), 0.05);
}

TEST(SpeechPlayer, RatesOutsideTheScaleAreRefusedAndANewVoiceStartsAtNormalSpeed)
{
    SpeechPlayer player(SpeechPlayer::Output::Null);
    EXPECT_EQ(player.rate(), 0);
    player.setRate(10);
    EXPECT_THROW(player.setRate(15), SpeechError);
    EXPECT_THROW(player.setRate(-11), SpeechError);
    EXPECT_EQ(player.rate(), 10);
    player.release();
    EXPECT_FALSE(player.connected());
    EXPECT_EQ(player.rate(), 0);
    EXPECT_TRUE(player.connected());
}

TEST(SpeechPlayer, PauseHoldsTheSpeechResumeGoesOnAndStopEndsIt)
{
    SpeechPlayer player(SpeechPlayer::Output::Null);
    for (int i = 0; i < 5; ++i)
        player.speak(Conversation);
    ASSERT_TRUE(waitFor([&] { return player.playedMs() > 300; }, 20000));

    // The pause has taken hold once the position stands still; from then on nothing plays.
    player.pause();
    qint64 paused = player.playedMs();
    ASSERT_TRUE(waitFor([&] {
        QThread::msleep(50);
        const qint64 now = player.playedMs();
        return std::exchange(paused, now) == now;
    }, 20000));
    QThread::msleep(500);
    EXPECT_LE(player.playedMs() - paused, 50) << "nothing is played while paused";

    player.resume();
    EXPECT_TRUE(waitFor([&] { return player.playedMs() > paused + 300; }, 20000));

    // Stopping ends at once, also while the voice is far ahead of what was heard: well
    // before the seconds of speech still queued would end, even on a busy machine.
    QElapsedTimer timer;
    timer.start();
    player.release();
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_FALSE(player.connected());
    EXPECT_EQ(player.playedMs(), 0);
}

TEST(SpeechPlayer, AnOutputThatCannotBeOpenedIsAVoiceFailure)
{
    QTemporaryDir dir;
    SpeechPlayer player(SpeechPlayer::Output::File, dir.filePath(QStringLiteral("missing/folder/x.wav")));
    EXPECT_THROW(player.rate(), SpeechError);
    EXPECT_FALSE(player.connected());
    EXPECT_THROW(player.speak(Conversation), SpeechError);
}
