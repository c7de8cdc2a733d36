// Recordings on real pipelines with the test sources, read back with GStreamer's demuxers.
#include "capture_harness.h"

#include "platform/capture/capturecamera.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace bilu;
using State = ICaptureCamera::State;

namespace {

const QByteArray kAsfHeader = QByteArray::fromHex("3026b2758e66cf11a6d900aa0062ce6c");

QByteArray head(const QString &path, int bytes)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(bytes) : QByteArray();
}

// A file that a demuxer reads as WMV2 at 768 x 576 with WMA sound.
void expectPlayable(const QString &path, double minSeconds, double maxSeconds)
{
    SCOPED_TRACE(path.toStdString());
    EXPECT_EQ(head(path, 16), kAsfHeader);
    const test::MediaInfo media = test::ReadMedia(path);
    EXPECT_EQ(media.error.toStdString(), "");
    EXPECT_EQ(media.container, "video/x-ms-asf");
    EXPECT_EQ(media.video, "video/x-wmv");
    EXPECT_EQ(media.wmvVersion, 2);
    EXPECT_EQ(media.videoSize, QSize(768, 576));
    EXPECT_EQ(media.audio, "audio/x-wma");
    EXPECT_EQ(media.wmaVersion, 2);
    EXPECT_GE(media.seconds, minSeconds);
    EXPECT_LE(media.seconds, maxSeconds);
}

QStringList filesIn(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The picture a camera has encoded, in seconds: the file holds at least that much. The test
// sources give 25 frames a second.
double encodedSeconds(const CaptureCamera &camera)
{
    return double(camera.statistics().framesEncoded) / 25;
}

// Waits until a recording has encoded `seconds` of picture; a bound reached only on a fault.
bool waitForPicture(const CaptureCamera &camera, double seconds)
{
    return QTest::qWaitFor([&] { return encodedSeconds(camera) >= seconds; }, 30000);
}

TEST(CaptureRecording, TwoCamerasRecordPictureOverlayAndSoundAtOnce)
{
    test::UseCaptureHarness();
    const CaptureDeviceList devices = CaptureDeviceList::probe();
    CaptureCamera first(devices);
    CaptureCamera second(devices);
    second.setVideoDevice(test::Black2);
    // Through the sound server two cameras may share one microphone.
    second.setAudioDevice(test::Microphone1);
    for (CaptureCamera *c : {&first, &second}) {
        c->setOverlayText(QStringLiteral("张三 ") + c->overlayText());
        c->setOverlayEnabled(true);
    }
    QTemporaryDir dir;
    const QString one = dir.filePath(QStringLiteral("视频1_关于XX案件的调查询问笔录(张三)第次询问录像20240102030405.asf"));
    const QString two = dir.filePath(QStringLiteral("视频2_关于XX案件的调查询问笔录(张三)第次询问录像20240102030405.asf"));

    // A preview running before the start gives way to the recording, which keeps the picture
    // coming. A file holds at least the picture encoded before its stop, at most the time from
    // the start's call to the stop's return.
    first.startPreview();
    QElapsedTimer clock;
    clock.start();
    first.startRecording(one);
    second.startRecording(two);
    EXPECT_EQ(first.state(), State::Recording);
    EXPECT_EQ(second.state(), State::Recording);
    EXPECT_EQ(first.recordingFileName(), one);
    EXPECT_FALSE(test::NextFrame(first, 5).isNull());
    EXPECT_FALSE(test::NextFrame(second, 5).isNull());
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.statistics().framesShown > 25; }, 30000))
        << first.statistics().framesShown << " frames shown";
    ASSERT_TRUE(waitForPicture(first, 2.0) && waitForPicture(second, 2.0));
    const double firstEncoded = encodedSeconds(first);
    EXPECT_EQ(first.stopRecording(), one);
    const qint64 firstStopped = clock.elapsed();
    const double secondEncoded = encodedSeconds(second);
    EXPECT_EQ(second.stopRecording(), two);
    const qint64 secondStopped = clock.elapsed();
    EXPECT_EQ(first.state(), State::Idle);
    EXPECT_EQ(second.state(), State::Idle);

    expectPlayable(one, firstEncoded - 0.1, firstStopped / 1000.0 + 0.1);
    expectPlayable(two, secondEncoded - 0.1, secondStopped / 1000.0 + 0.1);
    EXPECT_EQ(filesIn(dir).size(), 2);

    // The overlay is in the recorded frames: light in the band from (15, 15), dark below.
    const QImage frame = test::DecodeFrame(two, 10);
    ASSERT_EQ(frame.size(), QSize(768, 576));
    const test::LightPixels band = test::FindLightPixels(frame, QRect(0, 0, 768, 288), 160);
    EXPECT_GT(band.count, 200);
    EXPECT_GE(band.bounds.left(), 13);
    EXPECT_GE(band.bounds.top(), 13);
    EXPECT_LT(band.bounds.bottom(), 80);
    EXPECT_EQ(test::FindLightPixels(frame, QRect(0, 288, 768, 288), 64).count, 0);
}

TEST(CaptureRecording, EveryEndLeavesAPlayableFile)
{
    test::UseCaptureHarness();
    const CaptureDeviceList devices = CaptureDeviceList::probe();
    QTemporaryDir dir;

    // Destroyed while recording: the window closed, its editor closed, the program ending.
    // Each file holds at least the picture encoded before its end, at most the time from the
    // start's call to the end's return.
    QElapsedTimer clock;
    clock.start();
    double encoded = 0;
    {
        CaptureCamera camera(devices);
        camera.startRecording(dir.filePath("destroyed.asf"));
        ASSERT_TRUE(waitForPicture(camera, 0.5));
        encoded = encodedSeconds(camera);
    }
    expectPlayable(dir.filePath("destroyed.asf"), encoded - 0.1, clock.elapsed() / 1000.0 + 0.1);

    // A stop right after a start, then a start again on the same camera.
    CaptureCamera camera(devices);
    clock.restart();
    camera.startRecording(dir.filePath("at-once.asf"));
    EXPECT_EQ(camera.stopRecording(), dir.filePath("at-once.asf"));
    expectPlayable(dir.filePath("at-once.asf"), 0.0, clock.elapsed() / 1000.0 + 0.1);
    clock.restart();
    camera.startRecording(dir.filePath("again.asf"));
    ASSERT_TRUE(waitForPicture(camera, 0.3));
    encoded = encodedSeconds(camera);
    EXPECT_EQ(camera.stopRecording(), dir.filePath("again.asf"));
    expectPlayable(dir.filePath("again.asf"), encoded - 0.1, clock.elapsed() / 1000.0 + 0.1);
    EXPECT_EQ(filesIn(dir), (QStringList{"again.asf", "at-once.asf", "destroyed.asf"}));
    EXPECT_THROW(camera.stopRecording(), CaptureError);
}

TEST(CaptureRecording, ACameraWhosePictureEndsFinishesItsFile)
{
    test::UseCaptureHarness();
    CaptureCamera camera(CaptureDeviceList::probe());
    camera.setVideoDevice(test::Ending);
    QTemporaryDir dir;
    const QString path = dir.filePath("ended.asf");
    QSignalSpy failed(&camera, &ICaptureCamera::failed);
    QElapsedTimer clock;
    clock.start();
    camera.startRecording(path);
    ASSERT_TRUE(failed.wait(30000));
    const qint64 ended = clock.elapsed();
    const QString message = failed.first().first().toString();
    EXPECT_TRUE(message.startsWith(QStringLiteral("视频设备“断开摄像头”已停止送出画面"))) << message.toStdString();
    EXPECT_TRUE(message.contains(path)) << message.toStdString();
    EXPECT_EQ(camera.state(), State::Idle);
    // The picture's twelve frames; the sound runs until the end was handled.
    expectPlayable(path, 0.2, ended / 1000.0 + 0.1);
}

// A microphone only one capture at a time can open serves one recording: another camera
// asking for it is refused before anything of its own starts, and gets it once that
// recording ended (also one that failed to start).
TEST(CaptureRecording, AnExclusiveMicrophoneServesOneRecordingAtATime)
{
    test::UseCaptureHarness();
    const CaptureDeviceList devices = CaptureDeviceList::probe();
    EXPECT_EQ(devices.audioNames().value(test::ExclusiveMicrophone), QStringLiteral("独占麦克风"));
    CaptureCamera broken(devices);
    CaptureCamera first(devices);
    CaptureCamera second(devices);
    broken.setVideoDevice(test::Unopenable);
    second.setVideoDevice(test::Black2);
    for (CaptureCamera *c : {&broken, &first, &second})
        c->setAudioDevice(test::ExclusiveMicrophone);
    QTemporaryDir dir;
    const QString one = dir.filePath(QStringLiteral("one.asf"));
    const QString two = dir.filePath(QStringLiteral("two.asf"));

    EXPECT_THROW(broken.startRecording(dir.filePath(QStringLiteral("broken.asf"))), CaptureError);
    first.startRecording(one);
    second.startPreview();
    try {
        second.startRecording(two);
        ADD_FAILURE() << "a second recording opened the microphone";
    } catch (const CaptureError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("音频设备“独占麦克风”同一时间只能用于一路录像，另一个摄像头正在用它录像。"
                                              "请为这个摄像头选择其他音频设备，或先停止另一路录像"));
    }
    EXPECT_EQ(second.state(), State::Previewing);
    EXPECT_EQ(first.state(), State::Recording);
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("one.asf")});
    EXPECT_FALSE(test::NextFrame(first, 12).isNull());

    EXPECT_EQ(first.stopRecording(), one);
    second.startRecording(two);
    EXPECT_FALSE(test::NextFrame(second, 12).isNull());
    EXPECT_EQ(second.stopRecording(), two);
    expectPlayable(one, 0.2, 10);
    expectPlayable(two, 0.2, 10);
}

TEST(CaptureRecording, AFailedStartLeavesNoFileAndNoRecording)
{
    test::UseCaptureHarness();
    const CaptureDeviceList devices = CaptureDeviceList::probe();
    QTemporaryDir dir;
    const QString existing = dir.filePath("existing.asf");
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier recording");
    }

    // A start refused before it begins keeps the preview; one that fails on a device ends it.
    const struct
    {
        int video;
        int audio;
        QString path;
        const char *reason;
        State after;
    } cases[] = {
        {test::Black1, test::Microphone1, existing, "已存在", State::Previewing},
        {test::Black1, test::Microphone1, dir.filePath("missing/a.asf"), "不存在", State::Previewing},
        {test::Black1, test::UnopenableMicrophone, dir.filePath("b.asf"), "音频设备“坏麦克风”", State::Idle},
        {test::Unopenable, test::Microphone1, dir.filePath("c.asf"), "坏摄像头", State::Idle},
    };
    for (const auto &c : cases) {
        CaptureCamera camera(devices);
        camera.setVideoDevice(c.video);
        camera.setAudioDevice(c.audio);
        if (c.after == State::Previewing || c.audio == test::UnopenableMicrophone)
            camera.startPreview();
        try {
            camera.startRecording(c.path);
            ADD_FAILURE() << "recording started: " << c.path.toStdString();
        } catch (const CaptureError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason))) << e.what();
        }
        EXPECT_EQ(camera.state(), c.after) << c.reason;
        EXPECT_THROW(camera.stopRecording(), CaptureError);
    }
    EXPECT_EQ(filesIn(dir), QStringList{"existing.asf"});
    EXPECT_EQ(head(existing, 100), "earlier recording");
}

} // namespace
