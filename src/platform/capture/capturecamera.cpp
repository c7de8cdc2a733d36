/*
 * Drives one camera through GStreamer: a pipeline runs from the chosen video device through a
 * format filter, optional JPEG decoding, conversion and scaling to the chosen size, a clock
 * overlay and a tee. One tee branch feeds an appsink whose newest frame is handed to the UI thread
 * as a QImage; when recording, a second branch encodes WMV2 video, plus WMA2 sound from the chosen
 * microphone, into an ASF file. startPreview, stopPreview, startRecording and stopRecording move
 * the state between Idle, Previewing and Recording. Streaming threads report errors, end-of-stream
 * and the file's completion through flags under one mutex and a condition variable. They then post
 * queued calls tagged with a generation number, so reports from a pipeline already torn down are
 * ignored.
 */
#include "platform/capture/capturecamera.h"

#include "core/librarytext.h"
#include "platform/capture/capturedevices_p.h"
#include "platform/capture/capturesystem.h"
#include "platform/capture/capturesystem_p.h"
#include "platform/capture/newfile.h"
#include "platform/capture/overlaytext.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QStorageInfo>

#include <gst/app/gstappsink.h>
#include <gst/video/colorbalance.h>
#include <gst/video/video.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace bilu {
namespace {

using namespace std::chrono_literals;

// Bounds of the waits on the UI thread.
constexpr GstClockTime kStartWait = 3 * GST_SECOND;
// How long finish waits for the first encoded picture and sound before it sends end-of-stream.
constexpr auto kFirstDataWait = 2s;
// How long an ordinary stop or the destructor waits for the file sink to receive end-of-stream.
constexpr auto kFinishWait = 5s;
// The shorter wait used when a recording is being saved after an error.
constexpr auto kSalvageWait = 2s;

// Below this a recording is refused: the muxer needs room for its index at the end.
constexpr qint64 kMinimumFreeBytes = 64ll * 1024 * 1024;

// Passed as the video encoder's bitrate property.
constexpr int kVideoBitrate = 1000000;
constexpr int kAudioRate = 44100;

// Matches the memory layout of QImage::Format_RGB32 on either byte order, so onNewSample can wrap
// frames without converting them.
const char *const kFrameFormat = G_BYTE_ORDER == G_LITTLE_ENDIAN ? "BGRx" : "xRGB";

struct ColourName
{
    const char *key;
    const char *label;
};
constexpr ColourName kColourNames[] = {
    {"BRIGHTNESS", "亮度"},
    {"CONTRAST", "对比度"},
    {"SATURATION", "饱和度"},
    {"HUE", "色调"},
};

// Matches case-insensitively by substring, so a channel labelled "Brightness" gets 亮度; any other
// channel gets an empty label, and colourControls skips it.
QString colourLabel(const QString &channel)
{
    for (const auto &c : kColourNames) {
        if (channel.contains(QLatin1String(c.key), Qt::CaseInsensitive))
            return QString::fromUtf8(c.label);
    }
    return {};
}

// Returns a new reference that the caller must unref: the source itself when it implements colour
// balance, otherwise a child of the bin that does, or null.
GstColorBalance *findColourBalance(GstElement *source)
{
    if (GST_IS_COLOR_BALANCE(source))
        return GST_COLOR_BALANCE(gst_object_ref(source));
    if (GST_IS_BIN(source)) {
        if (GstElement *inner = gst_bin_get_by_interface(GST_BIN(source), GST_TYPE_COLOR_BALANCE))
            return GST_COLOR_BALANCE(inner);
    }
    return nullptr;
}

void setCaps(GstElement *filter, const QString &caps)
{
    // The property keeps its own reference, so the local one is dropped right after setting it.
    GstCaps *c = gst_caps_from_string(caps.toUtf8().constData());
    g_object_set(filter, "caps", c, nullptr);
    gst_caps_unref(c);
}

// Owns a reference until released.
struct ElementRef
{
    GstElement *element = nullptr;
    explicit ElementRef(GstElement *e) : element(e) {}
    ~ElementRef()
    {
        if (element)
            gst_object_unref(element);
    }
    // Hands ownership back to the caller; the destructor then has nothing to unref.
    GstElement *release() { return std::exchange(element, nullptr); }
};

// A mapped frame that lives as long as the QImage that shows it.
struct HeldFrame
{
    // The sample keeps the mapped buffer alive for as long as the frame stays mapped.
    GstSample *sample = nullptr;
    GstVideoFrame frame;
};

// QImage's cleanup function, called when the last image sharing the pixels goes away; it unmaps
// before dropping the sample that owns the buffer.
void releaseHeldFrame(void *data)
{
    auto *held = static_cast<HeldFrame *>(data);
    gst_video_frame_unmap(&held->frame);
    gst_sample_unref(held->sample);
    delete held;
}

// The microphones that serve one capture at a time and a recording of this process has
// open, by their key.
QMutex g_heldMicrophonesMutex;
// Shared by every CaptureCamera in the process, which is why a mutex guards it.
QSet<QString> g_heldMicrophones;

} // namespace

struct CaptureCamera::Private
{
    CaptureCamera *q = nullptr;
    CaptureDeviceList devices;
    // -1 means no device is chosen; otherwise these are indexes into the device list's video and
    // audio entries.
    int video = -1;
    int audio = -1;
    QSize wantedSize{768, 576};
    // The caps string chooseFormat picked from the device; empty when the device offers none, and
    // then build refuses to start.
    QString videoCaps;
    QSize size;

    // A format understood by OverlayTimeFormat, which configureOverlay turns into the clock
    // overlay's time format.
    QString overlay = QStringLiteral(" %sys_time[yyyy/mm/dd hh:nn:ss]%");
    int fontSize = 30;
    QPoint overlayPos{15, 15};
    bool overlayOn = false;
    // Remembered so start applies them again to each new pipeline; setVideoDevice clears them
    // because they belong to the old device.
    QMap<QString, int> colourValues;

    State state = State::Idle;
    QString recordingFile;
    // Empty when the microphone can be shared or none is chosen; releaseMicrophone relies on that
    // to skip.
    QString heldMicrophone; // the exclusive microphone the running recording holds

    GstElement *pipeline = nullptr;
    GstElement *videoSource = nullptr;
    GstElement *overlayElement = nullptr;
    bool hasAudio = false;
    // Counts pipelines; a queued report of an earlier one is ignored. Changes only while
    // no streaming thread runs.
    std::atomic<quint64> generation{0};

    // Shared with the streaming threads.
    std::mutex mutex;
    std::condition_variable changed;
    // Only the first error of a pipeline is kept here; teardown clears it.
    QString error;
    bool pipelineEos = false;
    bool videoEnded = false; // the picture ended without a stop: the device went away
    // Set by finish before it sends end-of-stream, so the resulting EOS on the picture is not
    // taken for a lost device.
    bool stopping = false;
    // Set when the file sink itself received end-of-stream; finish returns this.
    bool fileFinished = false;
    // framesCaptured is advanced by numberFrame, and the encoder counts by probes on the encoders'
    // output pads. framesShown is only changed on the UI thread.
    std::atomic<quint64> framesCaptured{0};
    std::atomic<quint64> framesEncoded{0};
    std::atomic<quint64> audioEncoded{0};
    std::atomic<quint64> framesShown{0};

    // The newest frame waiting for the UI thread: one at most, so a busy UI thread sees
    // the latest picture instead of a backlog.
    std::mutex frameMutex;
    QImage pendingFrame;
    // The number numberFrame gave the pending frame; takeFrame copies it to shownNumber.
    quint64 pendingNumber = 0;
    // True while a takeFrame call is queued, so at most one is posted at a time.
    bool framePosted = false;
    // The frame last shown; snapshot saves it.
    QImage lastFrame;
    quint64 shownNumber = 0;

    // What the bus handler of one pipeline needs; freed with the handler.
    struct BusContext
    {
        Private *d;
        // The generation value at build time, compared in handleBusProblem to drop reports from an
        // older pipeline.
        quint64 generation;
        GstElement *videoSource;
        GstElement *audioSource;
        GstElement *fileSink;
        // Names and path are copied at build time, so the handler needs nothing else from Private
        // to word a message.
        QString videoName;
        QString audioName;
        QString path;

        // Which part failed, for the officer; GStreamer's own words go to the log.
        QString describe(GstObject *origin, const QString &text) const
        {
            QString message;
            // Ancestors are checked as well because a device source may be a bin whose inner
            // element posts the error.
            if (videoSource && (origin == GST_OBJECT(videoSource) || gst_object_has_as_ancestor(origin, GST_OBJECT(videoSource))))
                message = QStringLiteral("视频设备“%1”出错").arg(videoName);
            else if (audioSource && (origin == GST_OBJECT(audioSource) || gst_object_has_as_ancestor(origin, GST_OBJECT(audioSource))))
                message = QStringLiteral("音频设备“%1”出错").arg(audioName);
            else if (fileSink && origin == GST_OBJECT(fileSink))
                message = QStringLiteral("无法写入录像文件%1").arg(path);
            else
                message = QStringLiteral("摄像头出错");
            // The technical text goes only to the log; the returned message is what the officer
            // sees.
            LogLibraryText(message, text);
            return message;
        }
    };

    QString videoName() const { return video >= 0 ? devices.devices().video[video].name : QString(); }
    QString microphoneKey() const { return audio >= 0 ? devices.devices().audio[audio].exclusiveKey : QString(); }

    // A microphone that only one capture at a time can open is refused, before anything
    // starts, while another recording holds it.
    void checkMicrophoneFree() const
    {
        // An empty key means no microphone, or one that several captures may open at once, and
        // nothing is refused.
        const QString key = microphoneKey();
        QMutexLocker lock(&g_heldMicrophonesMutex);
        if (!key.isEmpty() && g_heldMicrophones.contains(key)) {
            throw CaptureError(QStringLiteral("音频设备“%1”同一时间只能用于一路录像，另一个摄像头正在用它录像。"
                                              "请为这个摄像头选择其他音频设备，或先停止另一路录像")
                                   .arg(audioName()));
        }
    }

    // The recording about to start takes its microphone when it is such a one.
    void holdMicrophone()
    {
        // Checked again here because a preview may have been torn down between the early check in
        // startRecording and this call.
        checkMicrophoneFree();
        const QString key = microphoneKey();
        if (key.isEmpty())
            return;
        QMutexLocker lock(&g_heldMicrophonesMutex);
        g_heldMicrophones.insert(key);
        // Remembered so teardown, through releaseMicrophone, frees exactly this key.
        heldMicrophone = key;
    }

    void releaseMicrophone()
    {
        if (heldMicrophone.isEmpty())
            return;
        QMutexLocker lock(&g_heldMicrophonesMutex);
        // The key is taken out of heldMicrophone and the set together, so a second release does
        // nothing.
        g_heldMicrophones.remove(std::exchange(heldMicrophone, QString()));
    }
    QString audioName() const { return audio >= 0 ? devices.devices().audio[audio].name : QString(); }

    void chooseFormat()
    {
        // Cleared first so any early return leaves no format and no size.
        videoCaps.clear();
        size = QSize();
        if (video < 0)
            return;
        GstCaps *caps = gst_device_get_caps(devices.devices().video[video].device);
        gchar *text = caps ? gst_caps_to_string(caps) : nullptr;
        // NearestCaptureCaps picks, from everything the device offers, the caps nearest
        // wantedSize.
        videoCaps = NearestCaptureCaps(QString::fromUtf8(text), wantedSize);
        g_free(text);
        if (caps)
            gst_caps_unref(caps);
        if (videoCaps.isEmpty())
            return;
        GstCaps *chosen = gst_caps_from_string(videoCaps.toUtf8().constData());
        int w = 0, h = 0;
        // Width and height come from the first structure of the chosen caps, and the scaling
        // filter in buildChains uses them.
        const GstStructure *s = gst_caps_get_structure(chosen, 0);
        gst_structure_get_int(s, "width", &w);
        gst_structure_get_int(s, "height", &h);
        gst_caps_unref(chosen);
        size = QSize(w, h);
    }

    void configureOverlay(GstElement *o) const
    {
        const QByteArray format = OverlayTimeFormat(overlay).toUtf8();
        // Fallback fonts are listed so the Chinese overlay text can still be drawn.
        const QByteArray font = QStringLiteral("Arial, Noto Sans CJK SC, Bold %1").arg(fontSize).toUtf8();
        // The colour is opaque white; "silent" hides the text while the element stays in the
        // chain, so it can be switched on during a recording.
        g_object_set(o, "text", "", "time-format", format.constData(), "font-desc", font.constData(), "xpad",
                     overlayPos.x(), "ypad", overlayPos.y(), "color", 0xffffffffu, "silent", !overlayOn, nullptr);
    }

    void setState(State s)
    {
        // stateChanged is emitted only on a real change.
        if (state == s)
            return;
        state = s;
        emit q->stateChanged(s);
    }

    // A sync handler runs on the thread that posts the message, usually a streaming thread. It
    // drops every message, so nothing waits on the bus for a main loop.
    static GstBusSyncReply onBusMessage(GstBus *, GstMessage *message, gpointer data)
    {
        auto *c = static_cast<BusContext *>(data);
        Private *d = c->d;
        bool notifyUi = false;
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_ERROR: {
            GError *error = nullptr;
            gst_message_parse_error(message, &error, nullptr);
            // The message is worded and logged before the mutex is taken.
            const QString text = c->describe(GST_MESSAGE_SRC(message), TakeGstError(error));
            std::lock_guard lock(d->mutex);
            // Later errors don't overwrite the first, which is usually the cause.
            if (d->error.isEmpty())
                d->error = text;
            notifyUi = true;
            break;
        }
        case GST_MESSAGE_EOS: {
            std::lock_guard lock(d->mutex);
            d->pipelineEos = true;
            notifyUi = true;
            break;
        }
        // These arrive because the pipeline is built with "message-forward"; the wrapped EOS from
        // the file sink means the muxer's last data, header and index included, reached the file.
        case GST_MESSAGE_ELEMENT:
            // The muxer's end reached the file: header and index are written.
            if (c->fileSink && gst_message_has_name(message, "GstBinForwarded")) {
                GstMessage *inner = nullptr;
                gst_structure_get(gst_message_get_structure(message), "message", GST_TYPE_MESSAGE, &inner, nullptr);
                if (inner && GST_MESSAGE_TYPE(inner) == GST_MESSAGE_EOS && GST_MESSAGE_SRC(inner) == GST_OBJECT(c->fileSink)) {
                    std::lock_guard lock(d->mutex);
                    d->fileFinished = true;
                }
                if (inner)
                    gst_message_unref(inner);
            }
            break;
        default:
            // Other messages are dropped without waking waiters or posting.
            return GST_BUS_DROP;
        }
        // Wakes finish, which may be waiting on fileFinished or error.
        d->changed.notify_all();
        if (notifyUi)
            postProblem(d, c->generation);
        return GST_BUS_DROP;
    }

    static void postProblem(Private *d, quint64 generation)
    {
        CaptureCamera *q = d->q;
        // Queued to the thread q lives on, so handleBusProblem runs on the UI thread, not the
        // streaming thread.
        QMetaObject::invokeMethod(q, [q, generation] { q->handleBusProblem(generation); }, Qt::QueuedConnection);
    }

    static GstPadProbeReturn watchPictureEnd(GstPad *, GstPadProbeInfo *info, gpointer data)
    {
        auto *d = static_cast<Private *>(data);
        // EOS leaving the overlay without a stop means the video source ended on its own.
        if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_EOS) {
            {
                std::lock_guard lock(d->mutex);
                if (d->stopping)
                    return GST_PAD_PROBE_OK;
                d->videoEnded = true;
            }
            d->changed.notify_all();
            // Reading generation here is sound because it only changes while no streaming thread
            // runs.
            postProblem(d, d->generation);
        }
        return GST_PAD_PROBE_OK;
    }

    // Runs on the appsink's streaming thread for every frame the show branch lets through.
    static GstFlowReturn onNewSample(GstAppSink *sink, gpointer data)
    {
        auto *d = static_cast<Private *>(data);
        GstSample *sample = gst_app_sink_pull_sample(sink);
        if (!sample)
            return GST_FLOW_OK;
        GstVideoInfo info;
        auto *held = new HeldFrame;
        held->sample = sample;
        if (!gst_video_info_from_caps(&info, gst_sample_get_caps(sample))
            || !gst_video_frame_map(&held->frame, &info, gst_sample_get_buffer(sample), GST_MAP_READ)) {
            // A frame that cannot be mapped is dropped, and streaming goes on.
            gst_sample_unref(sample);
            delete held;
            return GST_FLOW_OK;
        }
        // The image wraps the mapped plane without copying; releaseHeldFrame frees the mapping
        // when the last copy of the image is gone.
        QImage image(static_cast<const uchar *>(GST_VIDEO_FRAME_PLANE_DATA(&held->frame, 0)),
                     GST_VIDEO_FRAME_WIDTH(&held->frame), GST_VIDEO_FRAME_HEIGHT(&held->frame),
                     GST_VIDEO_FRAME_PLANE_STRIDE(&held->frame, 0), QImage::Format_RGB32, releaseHeldFrame, held);
        // Reads back the frame number numberFrame wrote into the buffer offset.
        const quint64 number = GST_BUFFER_OFFSET(gst_sample_get_buffer(sample));
        bool post = false;
        {
            std::lock_guard lock(d->frameMutex);
            d->pendingFrame = std::move(image);
            d->pendingNumber = number;
            // A newer frame replaces the pending one without another post, so one queued takeFrame
            // picks up the latest picture.
            post = !std::exchange(d->framePosted, true);
        }
        if (post) {
            CaptureCamera *q = d->q;
            QMetaObject::invokeMethod(q, [q] { q->takeFrame(); }, Qt::QueuedConnection);
        }
        return GST_FLOW_OK;
    }

    static GstPadProbeReturn countBuffer(GstPad *, GstPadProbeInfo *, gpointer counter)
    {
        ++*static_cast<std::atomic<quint64> *>(counter);
        return GST_PAD_PROBE_OK;
    }

    // A video buffer's offset is its frame number; the one the overlay gives it travels
    // with the picture to the UI thread.
    static GstPadProbeReturn numberFrame(GstPad *, GstPadProbeInfo *info, gpointer data)
    {
        // Making the buffer writable may replace it with a copy, which is why the result is put
        // back into the probe info; otherwise downstream would receive the unnumbered buffer.
        GstBuffer *buffer = gst_buffer_make_writable(GST_PAD_PROBE_INFO_BUFFER(info));
        // Incremented before use, so the first frame is number 1.
        GST_BUFFER_OFFSET(buffer) = ++static_cast<Private *>(data)->framesCaptured;
        GST_PAD_PROBE_INFO_DATA(info) = buffer;
        return GST_PAD_PROBE_OK;
    }

    void countOn(GstElement *element, std::atomic<quint64> &counter)
    {
        // Counts the buffers leaving the element; the counter is a member of Private and lives as
        // long as the pipeline.
        GstPad *pad = gst_element_get_static_pad(element, "src");
        gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, countBuffer, &counter, nullptr);
        gst_object_unref(pad);
    }

    GstElement *add(const char *factory, const char *name = nullptr)
    {
        GstElement *e = MakeCaptureElement(factory, name);
        // The pipeline takes ownership, so tearing the pipeline down frees every element added
        // here.
        gst_bin_add(GST_BIN(pipeline), e);
        return e;
    }

    // Video encoders shift their output segment by 1000 hours to keep decoding times
    // positive; the ASF muxers read raw timestamps, so each stream goes to them as running
    // time in one segment from zero, which keeps picture and sound in step.
    GstElement *runningTime()
    {
        GstElement *e = add("identity");
        g_object_set(e, "single-segment", TRUE, "silent", TRUE, nullptr);
        return e;
    }

    static void link(std::initializer_list<GstElement *> chain)
    {
        // Links neighbours in order and throws, naming both elements, at the first pair that will
        // not link; the caller then frees the half-built pipeline.
        GstElement *previous = nullptr;
        for (GstElement *e : chain) {
            if (previous && !gst_element_link(previous, e)) {
                throw CaptureError(QStringLiteral("无法连接GStreamer组件%1和%2")
                                       .arg(QString::fromUtf8(GST_ELEMENT_NAME(previous)),
                                            QString::fromUtf8(GST_ELEMENT_NAME(e))));
            }
            previous = e;
        }
    }

    // Builds the pipeline for a preview, or for a recording into `path`. Throws, leaving
    // no pipeline.
    void build(const QString &path)
    {
        // An empty path means a preview with no record branch.
        const bool record = !path.isEmpty();
        if (video < 0)
            throw CaptureError(QStringLiteral("没有选择视频设备"));
        if (videoCaps.isEmpty())
            throw CaptureError(QStringLiteral("视频设备“%1”不提供可用的画面格式").arg(videoName()));

        // Created only after the checks above, so those throws leave nothing to free.
        pipeline = gst_pipeline_new(nullptr);
        // Forwards each sink's end-of-stream, so the file sink's own end can be waited for.
        g_object_set(pipeline, "message-forward", TRUE, nullptr);
        try {
            buildChains(path, record);
        } catch (...) {
            // Unreffing the pipeline frees every element in it, so the members pointing into it
            // are reset too.
            gst_object_unref(pipeline);
            pipeline = nullptr;
            videoSource = nullptr;
            overlayElement = nullptr;
            throw;
        }
    }

    void buildChains(const QString &path, bool record)
    {
        GstElement *source = gst_device_create_element(devices.devices().video[video].device, "videosource");
        if (!source)
            throw CaptureError(QStringLiteral("无法打开视频设备“%1”").arg(videoName()));
        gst_bin_add(GST_BIN(pipeline), source);
        videoSource = source;

        GstElement *sourceCaps = add("capsfilter");
        setCaps(sourceCaps, videoCaps);
        // A decoder is added only when the chosen device format is JPEG.
        GstElement *decoder = videoCaps.startsWith(QLatin1String("image/jpeg")) ? add("jpegdec") : nullptr;
        GstElement *convert = add("videoconvert");
        GstElement *scale = add("videoscale");
        GstElement *frameCaps = add("capsfilter");
        // Every frame is converted and scaled to the chosen size in I420 before the overlay, so
        // preview and recording both get that size, with the text drawn on it.
        setCaps(frameCaps, QStringLiteral("video/x-raw,format=I420,width=%1,height=%2").arg(size.width()).arg(size.height()));
        overlayElement = add("clockoverlay", "overlay");
        gst_util_set_object_arg(G_OBJECT(overlayElement), "halignment", "left");
        gst_util_set_object_arg(G_OBJECT(overlayElement), "valignment", "top");
        // Plain text with no background, shadow or outline, anchored at the top left and offset by
        // the configured padding.
        g_object_set(overlayElement, "shaded-background", FALSE, "auto-resize", FALSE, "draw-shadow", FALSE,
                     "draw-outline", FALSE, nullptr);
        configureOverlay(overlayElement);
        GstElement *tee = add("tee");
        if (decoder)
            link({source, sourceCaps, decoder, convert, scale, frameCaps, overlayElement, tee});
        else
            link({source, sourceCaps, convert, scale, frameCaps, overlayElement, tee});
        GstPad *overlayOut = gst_element_get_static_pad(overlayElement, "src");
        // Both probes sit after the overlay, so the number and the end watch cover what both tee
        // branches receive.
        gst_pad_add_probe(overlayOut, GST_PAD_PROBE_TYPE_BUFFER, numberFrame, this, nullptr);
        gst_pad_add_probe(overlayOut, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, watchPictureEnd, this, nullptr);
        gst_object_unref(overlayOut);

        GstElement *showQueue = add("queue");
        // Holds at most two buffers and drops the oldest, so a slow preview never blocks the tee
        // and stalls the recording.
        gst_util_set_object_arg(G_OBJECT(showQueue), "leaky", "downstream");
        g_object_set(showQueue, "max-size-buffers", 2u, "max-size-bytes", 0u, "max-size-time", guint64(0), nullptr);
        GstElement *showConvert = add("videoconvert");
        GstElement *showCaps = add("capsfilter");
        setCaps(showCaps, QStringLiteral("video/x-raw,format=%1").arg(QLatin1String(kFrameFormat)));
        GstElement *sink = add("appsink");
        // The appsink keeps only one buffer and doesn't wait on the clock, so onNewSample always
        // gets the latest frame.
        g_object_set(sink, "sync", FALSE, "drop", TRUE, "max-buffers", 1u, "enable-last-sample", FALSE, nullptr);
        GstAppSinkCallbacks callbacks{};
        callbacks.new_sample = &Private::onNewSample;
        // Private is the callback data; it outlives the pipeline because teardown stops the
        // pipeline before anything is freed.
        gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, this, nullptr);
        link({tee, showQueue, showConvert, showCaps, sink});

        GstElement *audioSource = nullptr;
        GstElement *fileSink = nullptr;
        hasAudio = false;
        if (record) {
            // Takes the first of the two muxers that is available.
            const char *muxer = AvailableCaptureFactory({"asfmux", "avmux_asf"});
            if (!muxer)
                throw MissingCaptureElementError("asfmux");
            GstElement *recordQueue = add("queue");
            // Room for a moment of slow encoding without holding up the picture.
            g_object_set(recordQueue, "max-size-buffers", 0u, "max-size-bytes", 0u, "max-size-time",
                         guint64(2 * GST_SECOND), nullptr);
            GstElement *recordConvert = add("videoconvert");
            GstElement *videoEncoder = add("avenc_wmv2");
            g_object_set(videoEncoder, "bitrate", kVideoBitrate, nullptr);
            GstElement *videoTimes = runningTime();
            GstElement *videoOut = add("queue");
            GstElement *mux = add(muxer, "mux");
            fileSink = add("filesink");
            g_object_set(fileSink, "location", QFile::encodeName(path).constData(), nullptr);
            // Encoded video passes runningTime before the muxer, as explained above.
            link({tee, recordQueue, recordConvert, videoEncoder, videoTimes, videoOut, mux, fileSink});
            // Lets finish see that the first picture has been encoded.
            countOn(videoEncoder, framesEncoded);

            // Sound is recorded only in a recording and only when a microphone is chosen.
            if (audio >= 0) {
                audioSource = gst_device_create_element(devices.devices().audio[audio].device, "audiosource");
                if (!audioSource)
                    throw CaptureError(QStringLiteral("无法打开音频设备“%1”").arg(audioName()));
                gst_bin_add(GST_BIN(pipeline), audioSource);
                GstElement *audioQueue = add("queue");
                GstElement *audioConvert = add("audioconvert");
                GstElement *resample = add("audioresample");
                GstElement *audioCaps = add("capsfilter");
                setCaps(audioCaps, QStringLiteral("audio/x-raw,rate=%1").arg(kAudioRate));
                GstElement *audioEncoder = add("avenc_wmav2");
                GstElement *audioTimes = runningTime();
                GstElement *audioOut = add("queue");
                link({audioSource, audioQueue, audioConvert, resample, audioCaps, audioEncoder, audioTimes, audioOut, mux});
                countOn(audioEncoder, audioEncoded);
                hasAudio = true;
            }
        }

        GstBus *bus = gst_element_get_bus(pipeline);
        // The context is deleted by the destroy callback when teardown replaces the handler.
        auto *context = new BusContext{this, generation, videoSource, audioSource, fileSink, videoName(), audioName(), path};
        gst_bus_set_sync_handler(
            bus, &Private::onBusMessage, context, [](gpointer c) { delete static_cast<BusContext *>(c); });
        gst_object_unref(bus);
    }

    void teardown()
    {
        if (pipeline) {
            // Going to NULL stops the streaming threads, so no callback or probe runs after this
            // line and removing the handler, which deletes the context, is then sound.
            gst_element_set_state(pipeline, GST_STATE_NULL);
            GstBus *bus = gst_element_get_bus(pipeline);
            gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
            gst_object_unref(bus);
            gst_object_unref(pipeline);
            pipeline = nullptr;
        }
        videoSource = nullptr;
        overlayElement = nullptr;
        releaseMicrophone();
        // Bumped after streaming has stopped, so calls still queued for this pipeline see an old
        // generation and return.
        ++generation;
        {
            std::lock_guard lock(frameMutex);
            pendingFrame = QImage();
        }
        // With no last frame, snapshot refuses until a new picture arrives.
        lastFrame = QImage();
        shownNumber = 0;
        std::lock_guard lock(mutex);
        error.clear();
        pipelineEos = false;
        videoEnded = false;
        stopping = false;
        fileFinished = false;
    }

    QString takeError()
    {
        std::lock_guard lock(mutex);
        return error;
    }

    // Builds and starts a pipeline; on failure nothing runs and CaptureError is thrown.
    void start(const QString &path)
    {
        // Counters restart at zero for each pipeline, so statistics describe the current run.
        framesCaptured = 0;
        framesEncoded = 0;
        audioEncoded = 0;
        framesShown = 0;
        build(path);
        // The devices open on the way to READY; the colour settings go in before a frame.
        GstStateChangeReturn result = gst_element_set_state(pipeline, GST_STATE_READY);
        if (result != GST_STATE_CHANGE_FAILURE) {
            for (auto it = colourValues.cbegin(); it != colourValues.cend(); ++it)
                applyColour(it.key(), it.value());
            result = gst_element_set_state(pipeline, GST_STATE_PLAYING);
        }
        // Waits up to kStartWait; ASYNC after that means the device never delivered the frame the
        // pipeline needs, and it is reported as no picture.
        if (result != GST_STATE_CHANGE_FAILURE)
            result = gst_element_get_state(pipeline, nullptr, nullptr, kStartWait);
        // A bus error during start fails the start even when the state change itself succeeded.
        QString problem = takeError();
        if (result == GST_STATE_CHANGE_FAILURE || result == GST_STATE_CHANGE_ASYNC || !problem.isEmpty()) {
            if (problem.isEmpty()) {
                problem = result == GST_STATE_CHANGE_ASYNC
                              ? QStringLiteral("视频设备“%1”没有送出画面").arg(videoName())
                              : QStringLiteral("无法启动视频设备“%1”").arg(videoName());
            }
            // Everything is freed before the throw and the state is left as it was.
            teardown();
            throw CaptureError(problem);
        }
    }

    void applyColour(const QString &name, int value)
    {
        // Without a running source the value is only remembered in colourValues until the next
        // start.
        if (!videoSource)
            return;
        GstColorBalance *balance = findColourBalance(videoSource);
        if (!balance)
            return;
        for (const GList *item = gst_color_balance_list_channels(balance); item; item = item->next) {
            auto *channel = GST_COLOR_BALANCE_CHANNEL(item->data);
            // The name must equal the channel label exactly, and the value is clamped to the
            // channel's range; with a range of 0 to 255, 300 becomes 255.
            if (QString::fromUtf8(channel->label) == name)
                gst_color_balance_set_value(balance, channel, std::clamp(value, channel->min_value, channel->max_value));
        }
        gst_object_unref(balance);
    }

    // Ends a recording: waits for the first sound and picture to reach the muxer (so even a
    // stop right after a start gives a playable file), sends end-of-stream and waits until
    // the file sink has it. True when the file is complete.
    // After an error (`salvage`) the branches that still run are ended the same way, in
    // case the muxer can still close the file.
    bool finish(std::chrono::milliseconds finishWait, bool salvage = false)
    {
        std::unique_lock lock(mutex);
        const auto dataDeadline = std::chrono::steady_clock::now() + kFirstDataWait;
        // Polls every 10 ms until video is encoded and, with sound, audio too, or an error appears
        // or kFirstDataWait runs out; a salvage skips this wait.
        while (!salvage && error.isEmpty() && !(framesEncoded > 0 && (!hasAudio || audioEncoded > 0))
               && std::chrono::steady_clock::now() < dataDeadline)
            changed.wait_for(lock, 10ms);
        // Set before the EOS goes out, so watchPictureEnd ignores it.
        stopping = true;
        // The mutex is released while sending, because the bus handler and the probes lock the
        // same mutex and may run during the send.
        lock.unlock();
        gst_element_send_event(pipeline, gst_event_new_eos());
        lock.lock();
        // A salvage ignores error, since one is already set, and waits the full time for the file
        // sink.
        changed.wait_for(lock, finishWait, [this, salvage] { return fileFinished || (!salvage && !error.isEmpty()); });
        return fileFinished;
    }
};

CaptureCamera::CaptureCamera(const CaptureDeviceList &devices, QObject *parent)
    : ICaptureCamera(parent), d(std::make_unique<Private>())
{
    InitCapture();
    d->q = this;
    d->devices = devices;
    // The first device of each kind is chosen by default, if any.
    d->video = devices.devices().video.isEmpty() ? -1 : 0;
    d->audio = devices.devices().audio.isEmpty() ? -1 : 0;
    d->chooseFormat();
}

CaptureCamera::~CaptureCamera()
{
    // A running recording is ended properly so the file stays playable; failure is only logged
    // here.
    if (d->state == State::Recording && !d->finish(kFinishWait))
        qWarning("capture: recording %s not finished: %s", qUtf8Printable(d->recordingFile), qUtf8Printable(d->takeError()));
    d->teardown();
}

QStringList CaptureCamera::videoDevices() const { return d->devices.videoNames(); }
QStringList CaptureCamera::audioDevices() const { return d->devices.audioNames(); }
int CaptureCamera::videoDevice() const { return d->video; }
int CaptureCamera::audioDevice() const { return d->audio; }

void CaptureCamera::setVideoDevice(int index)
{
    // An index out of range means no device.
    if (index < 0 || index >= d->devices.devices().video.size())
        index = -1;
    if (index == d->video)
        return;
    if (d->state == State::Recording)
        throw CaptureError(QStringLiteral("正在录像，不能更换视频设备"));
    // A preview is stopped and restarted on the new device; with no device chosen it stays
    // stopped.
    const bool previewing = d->state == State::Previewing;
    if (previewing)
        stopPreview();
    d->video = index;
    d->colourValues.clear();
    d->chooseFormat();
    if (previewing && index >= 0)
        startPreview();
}

void CaptureCamera::setAudioDevice(int index)
{
    if (index < 0 || index >= d->devices.devices().audio.size())
        index = -1;
    if (index == d->audio)
        return;
    if (d->state == State::Recording)
        throw CaptureError(QStringLiteral("正在录像，不能更换音频设备"));
    // Takes effect at the next recording; a preview uses no sound.
    d->audio = index;
}

void CaptureCamera::useNearestVideoSize(QSize size)
{
    // The running pipeline is kept; the new size applies at the next start.
    d->wantedSize = size;
    d->chooseFormat();
}

QSize CaptureCamera::frameSize() const { return d->size; }

QString CaptureCamera::overlayText() const { return d->overlay; }
int CaptureCamera::overlayFontSize() const { return d->fontSize; }
QPoint CaptureCamera::overlayPosition() const { return d->overlayPos; }
bool CaptureCamera::overlayEnabled() const { return d->overlayOn; }

void CaptureCamera::setOverlayText(const QString &text)
{
    d->overlay = text;
    // Overlay changes apply at once to a running pipeline, and to later ones through
    // configureOverlay in buildChains.
    if (d->overlayElement)
        d->configureOverlay(d->overlayElement);
}

void CaptureCamera::setOverlayFontSize(int points)
{
    d->fontSize = points;
    if (d->overlayElement)
        d->configureOverlay(d->overlayElement);
}

void CaptureCamera::setOverlayPosition(QPoint leftTop)
{
    d->overlayPos = leftTop;
    if (d->overlayElement)
        d->configureOverlay(d->overlayElement);
}

void CaptureCamera::setOverlayEnabled(bool enabled)
{
    d->overlayOn = enabled;
    if (d->overlayElement)
        d->configureOverlay(d->overlayElement);
}

ICaptureCamera::State CaptureCamera::state() const { return d->state; }

void CaptureCamera::startPreview()
{
    // Does nothing while previewing or recording.
    if (d->state != State::Idle)
        return;
    d->start(QString());
    // The state changes only after start has succeeded.
    d->setState(State::Previewing);
}

void CaptureCamera::stopPreview()
{
    if (d->state != State::Previewing)
        return;
    d->teardown();
    d->setState(State::Idle);
}

void CaptureCamera::startRecording(const QString &path)
{
    if (d->state == State::Recording)
        throw CaptureError(QStringLiteral("摄像头正在录像"));
    if (d->video < 0)
        throw CaptureError(QStringLiteral("没有选择视频设备"));
    // All checks run before a preview is touched, so a refusal leaves the preview running.
    d->checkMicrophoneFree();
    const QString folder = QFileInfo(path).absolutePath();
    const QStorageInfo storage(folder);
    // The space check is skipped when the folder is missing or its free space is unknown, and
    // refuses below 64 MiB.
    if (QFileInfo(folder).isDir() && storage.isValid() && storage.bytesAvailable() >= 0
        && storage.bytesAvailable() < kMinimumFreeBytes)
        throw CaptureError(QStringLiteral("文件夹%1所在的磁盘空间不足，不能录像").arg(QDir::toNativeSeparators(folder)));
    ReserveNewFile(path);

    if (d->state == State::Previewing) {
        // The preview pipeline has no record branch, so it is replaced by a new pipeline.
        d->teardown();
        d->setState(State::Idle);
    }
    try {
        d->holdMicrophone();
        d->start(path);
    } catch (...) {
        // On failure the microphone is freed and the reserved file removed, so no empty file is
        // left behind.
        d->releaseMicrophone();
        QFile::remove(path);
        throw;
    }
    d->recordingFile = path;
    d->setState(State::Recording);
}

QString CaptureCamera::stopRecording()
{
    if (d->state != State::Recording)
        throw CaptureError(QStringLiteral("摄像头没有在录像"));
    const QString path = d->recordingFile;
    const bool finished = d->finish(kFinishWait);
    // Taken before teardown, which clears the error.
    const QString problem = d->takeError();
    d->teardown();
    d->setState(State::Idle);
    if (!finished) {
        // The file is kept even when it didn't end properly.
        throw CaptureError(QStringLiteral("录像文件%1未能正常结束，已录下的内容保留在文件中%2")
                               .arg(path, problem.isEmpty() ? QString() : QStringLiteral("：") + problem));
    }
    if (QFileInfo(path).size() <= 0)
        throw CaptureError(QStringLiteral("录像文件%1没有写入内容").arg(path));
    return path;
}

QString CaptureCamera::recordingFileName() const { return d->recordingFile; }

void CaptureCamera::snapshot(const QString &path)
{
    if (d->state == State::Idle || d->lastFrame.isNull())
        throw CaptureError(QStringLiteral("摄像头没有画面，不能截图"));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // The last shown frame is saved as JPEG at quality 90.
    if (!d->lastFrame.save(&buffer, "JPG", 90))
        throw CaptureError(QStringLiteral("无法把画面编码为JPEG图片"));
    WriteNewFile(path, jpeg);
}

QList<ColourControl> CaptureCamera::colourControls()
{
    if (d->video < 0)
        throw CaptureError(QStringLiteral("没有选择视频设备"));
    // An idle source is opened for a moment to read its controls.
    ElementRef source(d->videoSource ? GST_ELEMENT(gst_object_ref(d->videoSource))
                                     : gst_device_create_element(d->devices.devices().video[d->video].device, nullptr));
    if (!source.element)
        throw CaptureError(QStringLiteral("无法打开视频设备“%1”").arg(d->videoName()));
    // A source created here has a floating reference, taken by ref_sink so ElementRef's unref
    // frees it; it must be returned to NULL before that.
    const bool opened = !d->videoSource;
    if (opened) {
        gst_object_ref_sink(source.element);
        if (gst_element_set_state(source.element, GST_STATE_READY) == GST_STATE_CHANGE_FAILURE) {
            gst_element_set_state(source.element, GST_STATE_NULL);
            throw CaptureError(QStringLiteral("无法打开视频设备“%1”").arg(d->videoName()));
        }
    }
    QList<ColourControl> controls;
    if (GstColorBalance *balance = findColourBalance(source.element)) {
        for (const GList *item = gst_color_balance_list_channels(balance); item; item = item->next) {
            auto *channel = GST_COLOR_BALANCE_CHANNEL(item->data);
            const QString name = QString::fromUtf8(channel->label);
            const QString label = colourLabel(name);
            if (label.isEmpty())
                continue;
            controls.append({name, label, channel->min_value, channel->max_value,
                             gst_color_balance_get_value(balance, channel)});
        }
        gst_object_unref(balance);
    }
    // A running pipeline's source is left in its state; only the source opened here is closed.
    if (opened)
        gst_element_set_state(source.element, GST_STATE_NULL);
    return controls;
}

void CaptureCamera::setColourControl(const QString &name, int value)
{
    // Remembered even without a running source, and applied at the next start.
    d->colourValues[name] = value;
    d->applyColour(name, value);
}

CaptureStatistics CaptureCamera::statistics() const
{
    // shownNumber is the frame number of the last shown frame; with 100 frames captured and a
    // shownNumber of 100 but a framesShown of 90, ten frames were replaced before the UI took
    // them.
    return {d->framesCaptured.load(), d->framesEncoded.load(), d->framesShown.load(), d->shownNumber};
}

void CaptureCamera::takeFrame()
{
    QImage frame;
    quint64 number = 0;
    {
        std::lock_guard lock(d->frameMutex);
        frame = std::exchange(d->pendingFrame, QImage());
        number = d->pendingNumber;
        // Cleared under the lock, so the next sample posts a new call.
        d->framePosted = false;
    }
    // A frame arriving after a stop is dropped.
    if (frame.isNull() || d->state == State::Idle)
        return;
    d->lastFrame = frame;
    d->shownNumber = number;
    ++d->framesShown;
    emit frameReady(frame);
}

void CaptureCamera::handleBusProblem(quint64 generation)
{
    // Reports from an older pipeline, or after a stop, are ignored.
    if (generation != d->generation || !d->pipeline)
        return;
    QString message;
    {
        std::lock_guard lock(d->mutex);
        // Nothing is done unless there is an error, an end-of-stream or a lost picture.
        if (d->error.isEmpty() && !d->pipelineEos && !d->videoEnded)
            return;
        message = d->error.isEmpty() ? QStringLiteral("视频设备“%1”已停止送出画面").arg(d->videoName()) : d->error;
    }
    if (d->state == State::Recording) {
        const QString path = d->recordingFile;
        // After a failure the recording is still ended as far as possible, and the message says
        // whether the file was completed.
        message += d->finish(kSalvageWait, true) ? QStringLiteral("；录像已结束，已录下的内容保存在文件%1").arg(path)
                                           : QStringLiteral("；录像文件%1可能不完整").arg(path);
    }
    d->teardown();
    d->setState(State::Idle);
    // By the time failed is emitted the camera is idle and everything is freed.
    emit failed(message);
}

} // namespace bilu
