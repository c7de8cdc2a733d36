// Device lists through the device monitor, and the start-up self-check.
#include "capture_harness.h"

#include "platform/capture/capturecamera.h"
#include "platform/capture/capturedevices.h"
#include "platform/capture/capturesystem.h"

#include <QDir>
#include <QTemporaryDir>

#include <gst/gst.h>

#include <gtest/gtest.h>

using namespace bilu;

namespace {

// The probe lists the six harness cameras and four microphones in harness order, without the
// speaker monitor source.
TEST(CaptureDevices, TestSourcesAreListedByIndexWithoutMonitorSources)
{
    test::UseCaptureHarness();
    const CaptureDeviceList devices = CaptureDeviceList::probe();
    EXPECT_EQ(devices.videoNames(), (QStringList{"测试摄像头1", "测试摄像头2", "可调摄像头", "坏摄像头", "出错摄像头", "断开摄像头"}));
    EXPECT_EQ(devices.audioNames(), (QStringList{"测试麦克风1", "测试麦克风2", "坏麦克风", "独占麦克风"}));

    // A camera starts on the first device of each list; -1 and indices outside the list select none.
    CaptureCamera camera(devices);
    EXPECT_EQ(camera.videoDevices(), devices.videoNames());
    EXPECT_EQ(camera.videoDevice(), 0);
    EXPECT_EQ(camera.audioDevice(), 0);
    // A selected video device gives the 768 x 576 frame size; with none selected, the size is
    // empty.
    EXPECT_EQ(camera.frameSize(), QSize(768, 576));
    camera.setVideoDevice(test::Black2);
    camera.setAudioDevice(test::Microphone2);
    EXPECT_EQ(camera.videoDevice(), 1);
    EXPECT_EQ(camera.audioDevice(), 1);
    camera.setVideoDevice(-1);
    // 99 lies past the four audio devices, so the selection becomes -1, like -1 itself.
    camera.setAudioDevice(99);
    EXPECT_EQ(camera.videoDevice(), -1);
    EXPECT_EQ(camera.audioDevice(), -1);
    EXPECT_TRUE(camera.frameSize().isEmpty());
    // Preview without a video device throws and leaves the camera idle.
    EXPECT_THROW(camera.startPreview(), CaptureError);
    EXPECT_EQ(camera.state(), ICaptureCamera::State::Idle);
}

// An empty device list selects nothing, and a failed recording start creates no file.
TEST(CaptureDevices, NoDevicesSelectNone)
{
    test::UseCaptureHarness();
    CaptureCamera camera{CaptureDeviceList()};
    EXPECT_TRUE(camera.videoDevices().isEmpty());
    EXPECT_EQ(camera.videoDevice(), -1);
    EXPECT_EQ(camera.audioDevice(), -1);
    QTemporaryDir dir;
    EXPECT_THROW(camera.startRecording(dir.filePath("a.asf")), CaptureError);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// Takes elements out of the registry for one test and puts them back.
class HiddenElements
{
public:
    // Each feature is removed from the registry while the lookup's reference is kept. Names not
    // found are skipped, so the destructor puts back only what was taken.
    explicit HiddenElements(std::initializer_list<const char *> names)
    {
        for (const char *name : names) {
            if (GstPluginFeature *f = gst_registry_lookup_feature(gst_registry_get(), name)) {
                gst_registry_remove_feature(gst_registry_get(), f);
                m_features.append(f);
            }
        }
    }
    ~HiddenElements()
    {
        for (GstPluginFeature *f : m_features)
            gst_registry_add_feature(gst_registry_get(), f); // takes the reference back
    }

private:
    QList<GstPluginFeature *> m_features;
};

TEST(CaptureSelfCheck, NamesEachMissingElementWithItsPackage)
{
    test::UseCaptureHarness();
    // With every element present, nothing is reported missing.
    EXPECT_EQ(CaptureSelfCheck(), QList<MissingCaptureElement>{});
    {
        // The libav muxer stands in for GStreamer's own.
        HiddenElements hidden{"asfmux"};
        // avmux_asf alone is enough as the muxer.
        EXPECT_EQ(CaptureSelfCheck(), QList<MissingCaptureElement>{});
    }

    CaptureCamera camera(CaptureDeviceList::probe());
    QTemporaryDir dir;
    {
        // With both muxers and clockoverlay gone, two entries are expected, clockoverlay first.
        // The missing muxer is reported under asfmux's name.
        HiddenElements hidden{"asfmux", "avmux_asf", "clockoverlay"};
        const QList<MissingCaptureElement> missing = CaptureSelfCheck();
        const QList<MissingCaptureElement> expected{{"clockoverlay", "gstreamer1.0-x"},
                                                    {"asfmux", "gstreamer1.0-plugins-bad"}};
        EXPECT_EQ(missing, expected);
        // Entries are joined with "、", each followed by its package.
        EXPECT_EQ(MissingCaptureElementsText(missing), "缺少GStreamer组件：clockoverlay（Debian软件包 gstreamer1.0-x）、"
                                                       "asfmux（Debian软件包 gstreamer1.0-plugins-bad）");
        // A start that needs a missing element fails naming it.
        try {
            camera.startPreview();
            ADD_FAILURE() << "preview started without clockoverlay";
        } catch (const CaptureError &e) {
            EXPECT_TRUE(e.message().contains("clockoverlay（Debian软件包 gstreamer1.0-x）")) << e.what();
        }
    }
    {
        HiddenElements hidden{"asfmux", "avmux_asf"};
        try {
            // The recording start fails naming the muxer while both are hidden.
            camera.startRecording(dir.filePath("a.asf"));
            ADD_FAILURE() << "recording started without a muxer";
        } catch (const CaptureError &e) {
            EXPECT_TRUE(e.message().contains("asfmux（Debian软件包 gstreamer1.0-plugins-bad）")) << e.what();
        }
    }
    // Neither failed start left a file, and the camera is idle again.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_EQ(camera.state(), ICaptureCamera::State::Idle);
}

} // namespace
