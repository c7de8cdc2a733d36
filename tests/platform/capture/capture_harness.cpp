/*
 * Test support for the capture code. It registers a pass-through filter that can be made to fail
 * on demand. It also installs a fixed set of test source devices once per process. The remaining
 * helpers wait for camera frames, count light pixels, render a reference overlay in a separate
 * pipeline, and read recordings back with the discoverer or by decoding one frame. The filter and
 * FailRunningDevices share only the global counter g_faults. pullFrame is the common path for
 * reference renders and decoded frames: it parses a pipeline description, pulls samples from its
 * appsink "out" and copies the wanted one out.
 */
#include "capture_harness.h"

#include "platform/capture/capturesystem.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gst/app/gstappsink.h>
#include <gst/base/gstbasetransform.h>
#include <gst/pbutils/pbutils.h>

#include <atomic>
#include <ctime>
#include <mutex>

namespace bilu::test {
namespace {

// A bound for waits on a pipeline: long enough for a loaded machine, reached only on a fault.
constexpr int kFrameWait = 20000;

// "bilufault": passes frames until FailRunningDevices() is called after it started, then
// fails like a device that broke, so a failure always comes while the camera runs.
std::atomic<quint64> g_faults{0};

// GObject instance struct: the parent instance must come first so the element casts used below see
// the base transform.
struct FaultSwitch
{
    GstBaseTransform parent;
    // The value of g_faults when this element last started; any later increment makes it fail.
    quint64 startedAt;
};

struct FaultSwitchClass
{
    GstBaseTransformClass parent;
};

// Generates fault_switch_get_type, which expects the fault_switch_class_init and fault_switch_init
// functions defined below.
G_DEFINE_TYPE(FaultSwitch, fault_switch, GST_TYPE_BASE_TRANSFORM)

gboolean faultSwitchStart(GstBaseTransform *element)
{
    // Takes a snapshot of the counter at start. If FailRunningDevices was already called twice,
    // startedAt is 2, and the element passes frames until the third call.
    reinterpret_cast<FaultSwitch *>(element)->startedAt = g_faults.load();
    return TRUE;
}

// Called for every buffer. While the counter still equals the start value, the frame passes
// untouched. Otherwise the element posts a resource error on the bus and returns a flow error,
// which stops the stream.
GstFlowReturn faultSwitchPass(GstBaseTransform *element, GstBuffer *)
{
    if (g_faults.load() == reinterpret_cast<FaultSwitch *>(element)->startedAt)
        return GST_FLOW_OK;
    GST_ELEMENT_ERROR(element, RESOURCE, FAILED, ("The device broke as the test asked."), (nullptr));
    return GST_FLOW_ERROR;
}

void fault_switch_class_init(FaultSwitchClass *klass)
{
    // ANY caps on both pads let the element sit behind any source.
    static GstStaticPadTemplate sink = GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS_ANY);
    static GstStaticPadTemplate src = GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS_ANY);
    GstElementClass *element = GST_ELEMENT_CLASS(klass);
    gst_element_class_add_static_pad_template(element, &sink);
    gst_element_class_add_static_pad_template(element, &src);
    gst_element_class_set_static_metadata(element, "Fault switch", "Filter", "Fails when a test says so", "Bilu");
    GstBaseTransformClass *transform = GST_BASE_TRANSFORM_CLASS(klass);
    transform->start = faultSwitchStart;
    // Only the in-place hook is set, so frames are never copied by this element.
    transform->transform_ip = faultSwitchPass;
}

void fault_switch_init(FaultSwitch *self)
{
    // Frames leave unchanged in passthrough, but the base class still calls transform_ip on them
    // by default, so the check runs on each frame.
    gst_base_transform_set_passthrough(GST_BASE_TRANSFORM(self), TRUE);
    // Matches the counter's initial 0 until start overwrites it.
    self->startedAt = 0;
}

// Reads skip + 1 samples and copies the last. For example, skip = 2 pulls samples 0, 1 and 2 and
// returns 2. A parse failure, or a sample missing within five seconds, yields a null image.
QImage pullFrame(const QString &description, int skip)
{
    GError *error = nullptr;
    GstElement *pipeline = gst_parse_launch(description.toUtf8().constData(), &error);
    if (!pipeline) {
        g_clear_error(&error);
        return {};
    }
    // Every description passed here names its appsink "out".
    GstElement *sink = gst_bin_get_by_name(GST_BIN(pipeline), "out");
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    QImage image;
    for (int i = 0; i <= skip; ++i) {
        GstSample *sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), 5 * GST_SECOND);
        if (!sample)
            break;
        if (i == skip) {
            GstBuffer *buffer = gst_sample_get_buffer(sample);
            const GstStructure *s = gst_caps_get_structure(gst_sample_get_caps(sample), 0);
            int w = 0, h = 0;
            gst_structure_get_int(s, "width", &w);
            gst_structure_get_int(s, "height", &h);
            GstMapInfo map;
            gst_buffer_map(buffer, &map, GST_MAP_READ);
            // Rows are taken as w * 4 bytes, matching the BGRx caps the callers ask for. copy()
            // detaches the image from the mapped memory before the unmap below.
            image = QImage(map.data, w, h, w * 4, QImage::Format_RGB32).copy();
            gst_buffer_unmap(buffer, &map);
        }
        gst_sample_unref(sample);
    }
    // The pipeline is set to NULL state before the references are dropped, so its streaming stops
    // first.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(sink);
    gst_object_unref(pipeline);
    return image;
}

QString quoted(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace

// The once_flag lets every test call this while the setup runs one time per process.
void UseCaptureHarness()
{
    static std::once_flag once;
    std::call_once(once, [] {
        InitCapture();
        // Registers the filter under the name the Failing device's description uses.
        gst_element_register(nullptr, "bilufault", GST_RANK_NONE, fault_switch_get_type());
        // The order fixes the indices in the header's enums. The fourth field marks the speaker
        // monitor, which the device tests expect to be left out of the audio list. The fifth field
        // marks the exclusive microphone. The Ending camera stops after twelve buffers, and the
        // unopenable devices point at nodes or servers that do not exist.
        SetCaptureTestDevices({
            {QStringLiteral("测试摄像头1"), true, QStringLiteral("videotestsrc is-live=true pattern=black")},
            {QStringLiteral("测试摄像头2"), true, QStringLiteral("videotestsrc is-live=true pattern=black")},
            {QStringLiteral("可调摄像头"), true,
             QStringLiteral("videotestsrc is-live=true pattern=solid-color foreground-color=0xff606060 ! videobalance")},
            {QStringLiteral("坏摄像头"), true, QStringLiteral("v4l2src device=/dev/bilu-no-camera")},
            {QStringLiteral("出错摄像头"), true,
             QStringLiteral("videotestsrc is-live=true pattern=black ! bilufault")},
            {QStringLiteral("断开摄像头"), true, QStringLiteral("videotestsrc is-live=true pattern=black num-buffers=12")},
            {QStringLiteral("测试麦克风1"), false, QStringLiteral("audiotestsrc is-live=true volume=0.2")},
            {QStringLiteral("测试麦克风2"), false, QStringLiteral("audiotestsrc is-live=true freq=660 volume=0.2")},
            {QStringLiteral("扬声器的监听"), false, QStringLiteral("audiotestsrc is-live=true"), true},
            {QStringLiteral("坏麦克风"), false, QStringLiteral("pulsesrc server=unix:/nonexistent/bilu")},
            {QStringLiteral("独占麦克风"), false, QStringLiteral("audiotestsrc is-live=true freq=550 volume=0.2"), false, true},
        });
        EnableCaptureTestSources(true);
    });
}

// Every bilufault element that started before this call fails at its next frame.
void FailRunningDevices()
{
    ++g_faults;
}

// The spy exists only from this call, so only frames emitted afterwards count. The latest one is
// returned, even if more than count frames arrived.
QImage NextFrame(ICaptureCamera &camera, int count)
{
    QSignalSpy spy(&camera, &ICaptureCamera::frameReady);
    if (!QTest::qWaitFor([&] { return spy.count() >= count; }, kFrameWait))
        return {};
    return spy.last().at(0).value<QImage>();
}

// earliest is read before waiting and latest when the frame is taken, so the second the overlay
// used lies within that span.
DrawnFrame FrameDrawnFromNow(CaptureCamera &camera)
{
    DrawnFrame drawn;
    drawn.earliest = std::time(nullptr);
    // Frame n + 1 may be in the overlay already; frame n + 2 enters it after n + 1 left.
    const quint64 wanted = camera.statistics().framesCaptured + 2;
    // The connection is tied to this local receiver, so it is dropped on return; the lambda, which
    // captures locals by reference, can never run afterwards.
    QObject receiver;
    QObject::connect(&camera, &ICaptureCamera::frameReady, &receiver, [&](const QImage &frame) {
        // The isNull check keeps the first qualifying frame and ignores later ones.
        if (drawn.image.isNull() && camera.statistics().shownFrame >= wanted) {
            drawn.image = frame;
            drawn.latest = std::time(nullptr);
        }
    });
    if (!QTest::qWaitFor([&] { return !drawn.image.isNull(); }, kFrameWait))
        return {};
    return drawn;
}

// The area is clipped to the image first, so an oversized area reads no pixel outside it. Pixels
// must be strictly above the threshold. Light pixels at (20,15) and (30,18) give count 2 and
// bounds from (20,15) to (30,18).
LightPixels FindLightPixels(const QImage &image, const QRect &area, int threshold)
{
    LightPixels found;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (qGray(image.pixel(x, y)) > threshold) {
                ++found.count;
                found.bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return found;
}

// Draws one black frame through textoverlay with the same 15-pixel padding and with shading,
// shadow and outline off. The result is converted to BGRx so it can be compared with camera frames
// by image equality.
QImage RenderOverlayReference(const QString &markup, int points, QSize frame)
{
    const QString description =
        QStringLiteral("videotestsrc num-buffers=1 pattern=black ! video/x-raw,format=I420,width=%1,height=%2 ! "
                       "textoverlay text=%3 font-desc=%4 halignment=left valignment=top xpad=15 ypad=15 "
                       "shaded-background=false auto-resize=false draw-shadow=false draw-outline=false "
                       "color=0xffffffff ! videoconvert ! video/x-raw,format=BGRx ! appsink name=out")
            .arg(frame.width())
            .arg(frame.height())
            .arg(quoted(markup), quoted(QStringLiteral("Arial, Noto Sans CJK SC, Bold %1").arg(points)));
    return pullFrame(description, 0);
}

// The discoverer gets a ten-second limit. Any failure leaves only error filled. The duration is
// converted from nanoseconds to seconds. The container comes from the top stream's caps. If a
// version field is absent, gst_structure_get_int leaves wmvVersion or wmaVersion at 0. With
// several streams of one kind, the last one listed wins.
MediaInfo ReadMedia(const QString &path)
{
    MediaInfo result;
    GError *error = nullptr;
    GstDiscoverer *discoverer = gst_discoverer_new(10 * GST_SECOND, &error);
    if (!discoverer) {
        result.error = QString::fromUtf8(error->message);
        g_clear_error(&error);
        return result;
    }
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    GstDiscovererInfo *info = gst_discoverer_discover_uri(discoverer, uri.constData(), &error);
    if (!info || gst_discoverer_info_get_result(info) != GST_DISCOVERER_OK) {
        result.error = error ? QString::fromUtf8(error->message) : QStringLiteral("not readable");
        g_clear_error(&error);
    } else {
        result.seconds = double(gst_discoverer_info_get_duration(info)) / GST_SECOND;
        if (GstDiscovererStreamInfo *top = gst_discoverer_info_get_stream_info(info)) {
            if (GstCaps *caps = gst_discoverer_stream_info_get_caps(top)) {
                result.container = QString::fromUtf8(gst_structure_get_name(gst_caps_get_structure(caps, 0)));
                gst_caps_unref(caps);
            }
            gst_discoverer_stream_info_unref(top);
        }
        GList *streams = gst_discoverer_info_get_stream_list(info);
        for (GList *item = streams; item; item = item->next) {
            auto *stream = GST_DISCOVERER_STREAM_INFO(item->data);
            GstCaps *caps = gst_discoverer_stream_info_get_caps(stream);
            const GstStructure *s = gst_caps_get_structure(caps, 0);
            const QString name = QString::fromUtf8(gst_structure_get_name(s));
            if (GST_IS_DISCOVERER_VIDEO_INFO(stream)) {
                result.video = name;
                gst_structure_get_int(s, "wmvversion", &result.wmvVersion);
                result.videoSize = QSize(int(gst_discoverer_video_info_get_width(GST_DISCOVERER_VIDEO_INFO(stream))),
                                         int(gst_discoverer_video_info_get_height(GST_DISCOVERER_VIDEO_INFO(stream))));
            } else if (GST_IS_DISCOVERER_AUDIO_INFO(stream)) {
                result.audio = name;
                gst_structure_get_int(s, "wmaversion", &result.wmaVersion);
            }
            gst_caps_unref(caps);
        }
        gst_discoverer_stream_info_list_free(streams);
    }
    if (info)
        gst_discoverer_info_unref(info);
    g_object_unref(discoverer);
    return result;
}

// The path is put inside double quotes, hence the quote escaping. sync=false pulls frames as fast
// as they decode, not at playback pace. n is zero-based: n = 0 returns the first frame.
QImage DecodeFrame(const QString &path, int n)
{
    QString location = path;
    location.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return pullFrame(QStringLiteral("filesrc location=\"%1\" ! decodebin ! videoconvert ! video/x-raw,format=BGRx ! "
                                    "appsink name=out sync=false")
                         .arg(location),
                     n);
}

} // namespace bilu::test
