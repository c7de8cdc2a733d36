#include "platform/media/media.h"
#include "platform/speech/speechservice.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace bilu;

namespace {

bool gstreamerLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libgstreamer-1.0");
}

TEST(MediaModule, GStreamerIsLoadedOnlyWhenACameraOrVoiceIsFirstUsed)
{
    ASSERT_FALSE(gstreamerLoaded());

    // The module's cameras work through the program's interface: the test sources are
    // offered, and both cameras list them.
    EXPECT_EQ(Capture().selfCheck(true), QList<MissingCaptureElement>{});
    EXPECT_TRUE(gstreamerLoaded());
    const auto cameras = Capture().makeCameras();
    ASSERT_TRUE(cameras.first && cameras.second);
    EXPECT_TRUE(cameras.first->videoDevices().contains(QStringLiteral("测试摄像头1")));
    EXPECT_EQ(cameras.first->videoDevices(), cameras.second->videoDevices());
    EXPECT_EQ(cameras.first->state(), ICaptureCamera::State::Idle);

    // The default voice is the module's player, made without a sound device being opened.
    const std::unique_ptr<SpeechService> voice = CreateSpeechService();
    ASSERT_TRUE(voice);
}

} // namespace
