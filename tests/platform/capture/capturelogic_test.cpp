// The overlay string's time placeholder and the choice of the capture format.
#include "platform/capture/capturedevices.h"
#include "platform/capture/overlaytext.h"

#include <gtest/gtest.h>

using namespace bilu;

namespace {

TEST(OverlayTimeFormat, TextAndPlaceholderBecomeMarkupAndTimeFields)
{
    const struct
    {
        const char *overlay;
        const char *format;
    } cases[] = {
        {"张三  %sys_time[yyyy/mm/dd hh:nn:ss]%", "张三  %Y/%m/%d %H:%M:%S"},
        {" %sys_time[yyyy/mm/dd hh:nn:ss]%", " %Y/%m/%d %H:%M:%S"},
        // mm after an hour means minutes; single letters drop the leading zero.
        {"%sys_time[hh:mm]%", "%H:%M"},
        {"%sys_time[yy年m月d日 h时n分s秒]%", "%y年%-m月%-d日 %-H时%-M分%-S秒"},
        {"%sys_time[YYYY-MM-DD]%", "%Y-%m-%d"},
        // Markup and '%' in the text stay text.
        {"A&B<甲> 100% %sys_time[ss]% 'x\"", "A&amp;B&lt;甲&gt; 100%% %S &apos;x&quot;"},
        {"甲 %sys_time[hh]% 乙 %sys_time[nn]%", "甲 %H 乙 %M"},
        // An unclosed placeholder is text.
        {"%sys_time[hh", "%%sys_time[hh"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OverlayTimeFormat(QString::fromUtf8(c.overlay)).toStdString(), c.format) << c.overlay;
}

TEST(NearestCaptureCaps, SizeNearestTheTargetThenRateThenRawBeforeJpeg)
{
    const QSize pal(768, 576);
    const struct
    {
        const char *device;
        const char *chosen;
    } cases[] = {
        // Ranges are fixed at the target.
        {"video/x-raw, format=I420, width=[16,4096], height=[16,4096], framerate=[1/1,60/1]",
         "video/x-raw, width=(int)768, height=(int)576, framerate=(fraction)25/1, format=(string)I420"},
        // A webcam's fixed sizes: 800 x 600 is nearest, only as JPEG here.
        {"video/x-raw, format=YUY2, width=640, height=480, framerate=30/1; "
         "video/x-raw, format=YUY2, width=1280, height=720, framerate=10/1; "
         "image/jpeg, width=800, height=600, framerate={30/1, 15/1}; "
         "image/jpeg, width=1280, height=720, framerate=30/1",
         "image/jpeg, width=(int)800, height=(int)600, framerate=(fraction)30/1"},
        // Same size: the rate nearer 25 wins over raw; at the same rate raw wins.
        {"video/x-raw, format=YUY2, width=800, height=600, framerate=5/1; "
         "image/jpeg, width=800, height=600, framerate=25/1",
         "image/jpeg, width=(int)800, height=(int)600, framerate=(fraction)25/1"},
        {"image/jpeg, width=800, height=600, framerate=30/1; "
         "video/x-raw, format=YUY2, width=800, height=600, framerate=30/1",
         "video/x-raw, width=(int)800, height=(int)600, framerate=(fraction)30/1, format=(string)YUY2"},
        // A range with a step and a rate range that does not reach 25.
        {"video/x-raw, format=NV12, width=[320,1920,64], height=[240,1072,16], framerate=[30/1,60/1]",
         "video/x-raw, width=(int)768, height=(int)576, framerate=(fraction)30/1, format=(string)NV12"},
        {"video/x-raw, format=NV12, width=[300,1900,100], height=576",
         "video/x-raw, width=(int)800, height=(int)576, format=(string)NV12"},
        // Neither raw nor JPEG.
        {"video/x-h264, width=768, height=576", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NearestCaptureCaps(QString::fromUtf8(c.device), pal).toStdString(), c.chosen) << c.device;
}

} // namespace
