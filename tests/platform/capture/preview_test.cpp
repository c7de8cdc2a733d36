// Previews on real pipelines with the test sources: frames and overlay, panes, snapshots,
// the device settings and the failures of a running camera.
#include "capture_harness.h"

#include "platform/capture/capturecamera.h"
#include "widgets/devicesettingsdialog.h"
#include "widgets/videopane.h"

#include "support/library_messages.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <ctime>

using namespace bilu;
using State = ICaptureCamera::State;

namespace {

// The two halves of a 768 x 576 frame, split at y = 288; the overlay band belongs in the upper
// one.
const QRect kUpperHalf(0, 0, 768, 288);
const QRect kLowerHalf(0, 288, 768, 288);

TEST(CapturePreview, TwoCamerasShowTheirFramesWithTheOverlayInTheirPanes)
{
    test::UseCaptureHarness();
    const CaptureDeviceList devices = CaptureDeviceList::probe();
    CaptureCamera first(devices);
    CaptureCamera second(devices);
    second.setVideoDevice(test::Black2);
    // "张三 " is prepended to the camera's default overlay text.
    first.setOverlayText(QStringLiteral("张三 ") + first.overlayText());
    first.setOverlayFontSize(30);
    first.setOverlayEnabled(true);
    VideoPane full;
    VideoPane compact;
    full.setCamera(&first);
    compact.setCamera(&second);
    full.resize(426, 370);
    compact.resize(168, 140);
    full.show();
    compact.show();

    first.startPreview();
    second.startPreview();
    EXPECT_EQ(first.state(), State::Previewing);
    EXPECT_EQ(second.state(), State::Previewing);
    // Waiting for three frames lets both pipelines settle before frames are checked.
    const QImage a = test::NextFrame(first, 3);
    const QImage b = test::NextFrame(second, 3);
    ASSERT_EQ(a.size(), QSize(768, 576));
    ASSERT_EQ(b.size(), QSize(768, 576));

    // The overlay lies in a band from (15, 15), nothing light below it.
    const test::LightPixels band = test::FindLightPixels(a, kUpperHalf);
    EXPECT_GT(band.count, 200);
    EXPECT_GE(band.bounds.left(), 15);
    EXPECT_GE(band.bounds.top(), 15);
    // The text band ends above y = 75.
    EXPECT_LT(band.bounds.bottom(), 15 + 60);
    EXPECT_EQ(test::FindLightPixels(a, kLowerHalf).count, 0);
    // Hidden until it is turned on.
    EXPECT_EQ(test::FindLightPixels(b, b.rect()).count, 0);
    second.setOverlayEnabled(true);
    // FrameDrawnFromNow makes sure the checked frame was drawn after the overlay was turned on.
    EXPECT_GT(test::FindLightPixels(test::FrameDrawnFromNow(second).image, kUpperHalf).count, 200);

    // The panes paint the picture scaled with its proportions: a 426 x 320 picture from
    // y = 25 in the full pane, the whole compact pane's width.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !full.frame().isNull() && !compact.frame().isNull(); }, 20000));
    const QImage shown = full.grab().toImage();
    // The overlay starts at (15, 15) in the frame. Scaled by 426/768 and moved down by 25, that is
    // about x = 8, y = 33.
    EXPECT_GT(test::FindLightPixels(shown, QRect(8, 33, 400, 40), 100).count, 50);
    // The bar above the picture, y 0 to 25, stays dark.
    EXPECT_EQ(test::FindLightPixels(shown, QRect(0, 0, 426, 25), 20).count, 0);
    // The picture's lower half starts at 25 + 160 = 185 and has no text.
    EXPECT_EQ(test::FindLightPixels(shown, QRect(0, 185, 426, 185), 20).count, 0);
    const QImage small = compact.grab().toImage();
    EXPECT_EQ(small.size(), QSize(168, 140));
    // At 168 wide the scale is 0.21875. The picture is 126 high, starting 7 pixels down, and the
    // shrunken text is tested against the lower threshold 60.
    EXPECT_GT(test::FindLightPixels(small, QRect(0, 0, 168, 40), 60).count, 0);

    // Stopping the first camera clears its pane and leaves the second previewing.
    first.stopPreview();
    EXPECT_EQ(first.state(), State::Idle);
    EXPECT_TRUE(full.frame().isNull());
    EXPECT_EQ(second.state(), State::Previewing);
    EXPECT_FALSE(test::NextFrame(second).isNull());
}

TEST(CapturePreview, OverlayDrawsTheGivenTextAtItsSizeAndTheRunningTime)
{
    test::UseCaptureHarness();
    CaptureCamera camera(CaptureDeviceList::probe());
    camera.setOverlayEnabled(true);
    camera.startPreview();

    // Text that is markup or a strftime field stays text.
    const struct
    {
        QString overlay;
        QString markup;
        int points;
    } cases[] = {
        {QStringLiteral("张三  2024/01/02 03:04:05"), QStringLiteral("张三  2024/01/02 03:04:05"), 30},
        {QStringLiteral("A&B <李四> 100%"), QStringLiteral("A&amp;B &lt;李四&gt; 100%"), 10},
    };
    for (const auto &c : cases) {
        camera.setOverlayText(c.overlay);
        camera.setOverlayFontSize(c.points);
        const QImage frame = test::FrameDrawnFromNow(camera).image;
        // The overlay must match the reference render pixel for pixel.
        EXPECT_EQ(frame, test::RenderOverlayReference(c.markup, c.points, QSize(768, 576))) << c.overlay.toStdString();
    }

    // The running local time in the pattern's form: a frame shows a second from the span in
    // which it was drawn, and one drawn in a later second shows a later time.
    const auto clock = [](qint64 second) {
        // Formats local time as HH:mm:ss, the form of the pattern hh:nn:ss used below.
        return QDateTime::fromSecsSinceEpoch(second).toString(QStringLiteral("HH:mm:ss"));
    };
    const auto showsItsTime = [&](const test::DrawnFrame &drawn) {
        // The drawn second is only known to lie in the span, so each second in it is rendered and
        // compared; a two-second span costs two renders.
        for (qint64 second = drawn.earliest; second <= drawn.latest; ++second) {
            if (drawn.image == test::RenderOverlayReference(QStringLiteral("甲 ") + clock(second), 30, QSize(768, 576)))
                return true;
        }
        return false;
    };
    camera.setOverlayText(QStringLiteral("甲 %sys_time[hh:nn:ss]%"));
    camera.setOverlayFontSize(30);
    const test::DrawnFrame first = test::FrameDrawnFromNow(camera);
    ASSERT_FALSE(first.image.isNull());
    EXPECT_TRUE(showsItsTime(first)) << "drawn from " << clock(first.earliest).toStdString() << " to "
                                     << clock(first.latest).toStdString();
    // Waiting until the wall clock passes first.latest makes the next frame come from a later
    // second than the first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::time(nullptr) > first.latest; }));
    const test::DrawnFrame later = test::FrameDrawnFromNow(camera);
    ASSERT_FALSE(later.image.isNull());
    EXPECT_TRUE(showsItsTime(later)) << "drawn from " << clock(later.earliest).toStdString() << " to "
                                     << clock(later.latest).toStdString();
}

TEST(CaptureSnapshot, WritesTheCurrentFrameAsANewJpegAndRefusesWhatItCannotWrite)
{
    test::UseCaptureHarness();
    CaptureCamera camera(CaptureDeviceList::probe());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("视频1_关于XX案件的调查询问笔录(张三)第次询问照片20240102030405.jpg"));

    // No frame while the camera is idle.
    EXPECT_THROW(camera.snapshot(path), CaptureError);
    EXPECT_FALSE(QFile::exists(path));

    camera.setOverlayEnabled(true);
    camera.startPreview();
    // Two frames guarantee the overlay has drawn before the snapshot.
    ASSERT_FALSE(test::NextFrame(camera, 2).isNull());
    camera.snapshot(path);
    QImage jpeg;
    ASSERT_TRUE(jpeg.load(path, "JPG"));
    EXPECT_EQ(jpeg.size(), QSize(768, 576));
    EXPECT_GT(test::FindLightPixels(jpeg, kUpperHalf).count, 200);
    EXPECT_EQ(test::FindLightPixels(jpeg, kLowerHalf, 64).count, 0);

    // The bytes are kept to show the refused writes below leave the file as it was.
    const QByteArray written = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // A plain file named "file", so "file/a.jpg" finds a file where a folder should be.
    ASSERT_TRUE(QFile(dir.filePath("file")).open(QIODevice::WriteOnly));
    const struct
    {
        QString path;
        const char *reason;
    } refused[] = {
        {path, "已存在"},                              // never overwritten
        {dir.filePath("missing/a.jpg"), "不存在"},     // folder missing
        {dir.filePath("file/a.jpg"), "不存在"},        // "folder" is a file
    };
    for (const auto &r : refused) {
        try {
            camera.snapshot(r.path);
            ADD_FAILURE() << "written: " << r.path.toStdString();
        } catch (const CaptureError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(r.reason))) << e.what();
        }
    }
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), written);
    // Only the snapshot and "file" exist: no refused write created anything.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
}

TEST(CaptureDeviceSettings, ColourBalanceOfTheSourceOrNoAdjustableSettings)
{
    test::UseCaptureHarness();
    const CaptureDeviceList devices = CaptureDeviceList::probe();
    CaptureCamera plain(devices);
    try {
        DeviceSettingsDialog dialog(plain);
        ADD_FAILURE() << "a test camera has no colour balance";
    } catch (const CaptureError &e) {
        // A camera without colour balance cannot open the dialog; the constructor throws with this
        // message.
        EXPECT_EQ(e.message(), QStringLiteral("该视频设备没有可调整的设置"));
    }

    CaptureCamera camera(devices);
    // The Adjustable source ends in videobalance, which supplies the four controls.
    camera.setVideoDevice(test::Adjustable);
    // Read from the idle source too.
    QMap<QString, QString> labels;
    for (const ColourControl &c : camera.colourControls())
        labels.insert(c.name, c.label);
    const QMap<QString, QString> expected{
        {"BRIGHTNESS", "亮度"}, {"CONTRAST", "对比度"}, {"SATURATION", "饱和度"}, {"HUE", "色调"}};
    EXPECT_EQ(labels, expected);

    camera.startPreview();
    // Pixel (400, 400) lies in the lower half, away from the overlay text.
    const int before = qGray(test::NextFrame(camera, 2).pixel(400, 400));
    DeviceSettingsDialog dialog(camera);
    QSlider *brightness = dialog.slider("BRIGHTNESS");
    ASSERT_NE(brightness, nullptr);
    brightness->setValue(brightness->maximum() / 2);
    // The source runs in the overlay's streaming thread: a frame drawn after the change
    // left the source after it too.
    const int after = qGray(test::FrameDrawnFromNow(camera).image.pixel(400, 400));
    // Half the slider's maximum must raise the grey level by more than 60.
    EXPECT_GT(after, before + 60);
    // The setting outlives a restart of the camera.
    camera.stopPreview();
    camera.startPreview();
    // After the restart, the pixel reads exactly the brightened value.
    EXPECT_EQ(qGray(test::NextFrame(camera, 2).pixel(400, 400)), after);
}

TEST(CaptureFailures, ADeviceThatCannotOpenOrFailsStopsOnlyItsCamera)
{
    test::UseCaptureHarness();
    const CaptureDeviceList devices = CaptureDeviceList::probe();
    CaptureCamera healthy(devices);
    healthy.startPreview();

    CaptureCamera camera(devices);
    QSignalSpy frames(&camera, &ICaptureCamera::frameReady);
    camera.setVideoDevice(test::Unopenable);
    try {
        camera.startPreview();
        ADD_FAILURE() << "an unopenable device previewed";
    } catch (const CaptureError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("坏摄像头"))) << e.what();
        EXPECT_TRUE(test::LatinWords(e.message()).isEmpty()) << e.what();   // GStreamer's words go to the log
    }
    EXPECT_EQ(camera.state(), State::Idle);

    // A device that fails, or whose picture ends, while it runs.
    const struct
    {
        test::HarnessVideo device;
        const char *message;
    } running[] = {
        {test::Failing, "视频设备“出错摄像头”出错"},
        {test::Ending, "视频设备“断开摄像头”已停止送出画面"},
    };
    for (const auto &r : running) {
        QSignalSpy failed(&camera, &ICaptureCamera::failed);
        camera.setVideoDevice(r.device);
        camera.startPreview();
        // The Failing device fails only after this call, which comes after its start.
        if (r.device == test::Failing)
            test::FailRunningDevices();
        // The failure must arrive within 30 seconds and leave the camera idle.
        ASSERT_TRUE(failed.wait(30000)) << r.message;
        EXPECT_TRUE(failed.first().first().toString().startsWith(QString::fromUtf8(r.message)))
            << failed.first().first().toString().toStdString();
        EXPECT_TRUE(test::LatinWords(failed.first().first().toString()).isEmpty())
            << failed.first().first().toString().toStdString();
        EXPECT_EQ(camera.state(), State::Idle);
    }
    // The other camera's preview kept running through all three failures.
    EXPECT_EQ(healthy.state(), State::Previewing);
    EXPECT_FALSE(test::NextFrame(healthy).isNull());
    // The failed camera is idle, so it has no frame to snapshot.
    EXPECT_THROW(camera.snapshot(QDir::temp().filePath("bilu-never.jpg")), CaptureError);
}

} // namespace
