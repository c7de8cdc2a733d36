/*
 * A SpeechPlayer connects on first use to a Connection, which owns a GStreamer pipeline (appsrc,
 * audioconvert, audioresample, then a device, fake or WAV sink) and a worker thread. Calls enqueue
 * pieces. The worker pops each piece, synthesises it at the current atomic rate and pushes
 * timestamped buffers into the appsrc, whose byte limit and blocking push keep it about
 * QueuedSeconds ahead. A synchronous bus handler records end of stream or error under busMutex;
 * finish waits on that, and connection checks it to rebuild a failed output. Destroying a
 * Connection stops the worker before the pipeline is freed.
 */
#include "platform/speech/speechplayer.h"

#include "core/librarytext.h"
#include "platform/speech/espeakvoice.h"
#include "platform/media/media.h"

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <QList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace bilu {
namespace {

void initGStreamer()
{
    // The first outcome is kept: after a failure, every later call throws the same error without
    // retrying.
    static std::once_flag once;
    static QString failure;
    std::call_once(once, [] {
        GError *error = nullptr;
        if (!gst_init_check(nullptr, nullptr, &error)) {
            failure = QStringLiteral("声音输出无法启动");
            LogLibraryText(failure, QString::fromUtf8(error ? error->message : "gst_init"));
            g_clear_error(&error);
        }
    });
    if (!failure.isEmpty())
        throw SpeechError(failure);
}

// A new element of the factory, added to the bin.
GstElement *addElement(GstElement *bin, const char *factory)
{
    GstElement *element = gst_element_factory_make(factory, nullptr);
    if (!element)
        throw SpeechError(QStringLiteral("缺少GStreamer组件%1").arg(QLatin1String(factory)));
    // The bin takes the new element, so it is freed with the pipeline.
    gst_bin_add(GST_BIN(bin), element);
    return element;
}

// The sound output the desktop's sink chose; a fake one when no device could be opened.
bool hasRealOutput(GstElement *autoSink)
{
    // A child of the auto sink made by a factory whose name starts with fake counts as no real
    // output.
    bool real = true;
    GstIterator *children = gst_bin_iterate_elements(GST_BIN(autoSink));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(children, &item) == GST_ITERATOR_OK) {
        GstElementFactory *factory = gst_element_get_factory(GST_ELEMENT(g_value_get_object(&item)));
        if (factory && g_str_has_prefix(GST_OBJECT_NAME(factory), "fake"))
            real = false;
        // Drops the reference the iterator left in item before the next step.
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(children);
    return real;
}

// Audio pushed ahead of playback: what the worker may synthesise beyond what is heard.
constexpr int QueuedSeconds = 1;
// Size of one pushed buffer.
constexpr int ChunkMs = 100;

} // namespace

struct SpeechPlayer::Connection
{
    struct Piece
    {
        QString text;
        bool end = false; // the end of the stream
    };

    GstElement *pipeline = nullptr;
    GstElement *source = nullptr;
    bool keepsTime = true; // the output plays at the pace of the pipeline's clock
    int sampleRate = 0;
    // Written by setRate on the caller's thread, read by the worker when each piece starts.
    std::atomic<int> rate{0};

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Piece> queue;
    // Set only by the destructor; once the worker sees it, it returns without speaking what is
    // queued.
    bool stopping = false;

    // What the pipeline's bus reported, written from GStreamer's threads.
    std::mutex busMutex;
    std::condition_variable busChanged;
    bool ended = false;
    bool failed = false;

    // Timestamp of the next pushed buffer, advanced by each buffer's duration; after build only
    // the worker touches it.
    GstClockTime next = 0;
    std::thread worker;

    // The order matters: end the worker's wait, unblock its push by taking the pipeline to NULL,
    // and join it. Only then detach the bus handler, which holds this, and free the pipeline.
    ~Connection()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            queue.clear();
        }
        wake.notify_all();
        // Going down releases a push that waits for room in the source's queue.
        if (pipeline)
            gst_element_set_state(pipeline, GST_STATE_NULL);
        // Not joinable when build threw before starting the worker.
        if (worker.joinable())
            worker.join();
        if (pipeline) {
            GstBus *bus = gst_element_get_bus(pipeline);
            gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
            gst_object_unref(bus);
            gst_object_unref(pipeline);
        }
    }

    // Runs on whichever thread posts the message, so it only sets a flag under busMutex and wakes
    // finish.
    static GstBusSyncReply onMessage(GstBus *, GstMessage *message, gpointer data)
    {
        auto *self = static_cast<Connection *>(data);
        const GstMessageType type = GST_MESSAGE_TYPE(message);
        if (type == GST_MESSAGE_EOS || type == GST_MESSAGE_ERROR) {
            {
                std::lock_guard lock(self->busMutex);
                (type == GST_MESSAGE_EOS ? self->ended : self->failed) = true;
            }
            self->busChanged.notify_all();
        }
        // Nobody pops the bus: every message is handled here.
        gst_message_unref(message);
        return GST_BUS_DROP;
    }

    bool hasFailed()
    {
        std::lock_guard lock(busMutex);
        return failed;
    }

    // Every failure throws and leaves the partly built pipeline to the destructor.
    void build(Output output, const QString &file)
    {
        pipeline = gst_pipeline_new("speech");
        GstBus *bus = gst_element_get_bus(pipeline);
        gst_bus_set_sync_handler(bus, &Connection::onMessage, this, nullptr);
        gst_object_unref(bus);

        source = addElement(pipeline, "appsrc");
        QList<GstElement *> chain{source, addElement(pipeline, "audioconvert"), addElement(pipeline, "audioresample")};
        switch (output) {
        case Output::Device: chain << addElement(pipeline, "autoaudiosink"); break;
        case Output::Null:
            chain << addElement(pipeline, "fakesink");
            // With sync the fakesink takes buffers at the clock's pace instead of at once.
            g_object_set(chain.back(), "sync", TRUE, nullptr);
            break;
        case Output::File:
            chain << addElement(pipeline, "wavenc") << addElement(pipeline, "filesink");
            g_object_set(chain.back(), "location", file.toLocal8Bit().constData(), nullptr);
            // The file takes buffers as fast as they come, so push stamps them back to back
            // without moving to the present.
            keepsTime = false;
            break;
        }
        for (qsizetype i = 1; i < chain.size(); ++i) {
            if (!gst_element_link(chain[i - 1], chain[i]))
                throw SpeechError(QStringLiteral("声音输出无法连接"));
        }

        GstCaps *caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING,
                                            G_BYTE_ORDER == G_LITTLE_ENDIAN ? "S16LE" : "S16BE", "layout",
                                            G_TYPE_STRING, "interleaved", "rate", G_TYPE_INT, sampleRate, "channels",
                                            G_TYPE_INT, 1, nullptr);
        // max-bytes is one second of mono 16-bit audio: 44100 bytes at 22050 samples per second.
        // With block set, a push beyond that waits.
        g_object_set(source, "caps", caps, "format", GST_FORMAT_TIME, "is-live", FALSE, "block", TRUE, "max-bytes",
                     guint64(QueuedSeconds) * guint64(sampleRate) * 2, nullptr);
        gst_caps_unref(caps);

        // The device is opened on the way to READY: a missing or refused output fails here.
        if (gst_element_set_state(pipeline, GST_STATE_READY) == GST_STATE_CHANGE_FAILURE || hasFailed())
            throw SpeechError(QStringLiteral("声音输出无法打开"));
        // The desktop's sink plays into nothing rather than fail when no device opens.
        if (output == Output::Device && !hasRealOutput(chain.back()))
            throw SpeechError(QStringLiteral("没有可用的声音输出"));
        // hasFailed catches an error the bus reported during the change even when the change
        // itself reported success.
        if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE || hasFailed())
            throw SpeechError(QStringLiteral("声音输出无法播放"));
        // Started last, so the worker never runs against a pipeline that failed to build.
        worker = std::thread([this] { run(); });
    }

    void run()
    {
        for (;;) {
            Piece piece;
            {
                std::unique_lock lock(mutex);
                // stopping is tested first, so pieces left at teardown are never spoken.
                wake.wait(lock, [this] { return stopping || !queue.empty(); });
                if (stopping)
                    return;
                piece = queue.front();
                queue.pop_front();
            }
            if (piece.end) {
                // The worker loops on after end of stream; finish watches the bus for the EOS
                // coming out of the sinks.
                gst_app_src_end_of_stream(GST_APP_SRC(source));
                continue;
            }
            QByteArray pcm;
            try {
                // The rate is read as the piece starts, so a later change is heard from the next
                // piece.
                pcm = EspeakVoice::synthesize(piece.text, rate.load());
            } catch (const SpeechError &) {
                continue; // a piece the voice cannot speak is left out
            }
            // A refused push means the pipeline is going down or failed; the worker then exits.
            if (!push(pcm))
                return;
        }
    }

    // Pushes the PCM in short buffers stamped one after the other; after a silence they
    // start at the pipeline's present moment, so nothing arrives late.
    bool push(const QByteArray &pcm)
    {
        if (keepsTime) {
            // For example, if the stamps reached 2 s and the next piece comes at 5 s of running
            // time, its buffers start at 5 s.
            const GstClockTime now = gst_element_get_current_running_time(pipeline);
            if (GST_CLOCK_TIME_IS_VALID(now) && now > next)
                next = now;
        }
        // Divided before doubling, so a chunk holds whole samples: at 22050 samples per second it
        // is 2205 samples, 4410 bytes, 100 ms.
        const qsizetype chunk = qsizetype(sampleRate) * ChunkMs / 1000 * 2;
        for (qsizetype at = 0; at < pcm.size(); at += chunk) {
            const qsizetype size = std::min(chunk, pcm.size() - at);
            GstBuffer *buffer = gst_buffer_new_memdup(pcm.constData() + at, gsize(size));
            // size / 2 samples at sampleRate, in nanoseconds: 4410 bytes at 22050 give 100 ms.
            const GstClockTime duration = gst_util_uint64_scale(guint64(size / 2), GST_SECOND, guint64(sampleRate));
            GST_BUFFER_PTS(buffer) = next;
            GST_BUFFER_DURATION(buffer) = duration;
            next += duration;
            if (gst_app_src_push_buffer(GST_APP_SRC(source), buffer) != GST_FLOW_OK)
                return false; // going down
        }
        return true;
    }

    void enqueue(Piece piece)
    {
        {
            std::lock_guard lock(mutex);
            queue.push_back(std::move(piece));
        }
        wake.notify_all();
    }
};

SpeechPlayer::SpeechPlayer(Output output, const QString &file) : m_output(output), m_file(file) {}

SpeechPlayer::~SpeechPlayer() = default;

SpeechPlayer::Connection &SpeechPlayer::connection()
{
    // An output that failed meanwhile (a sound server gone) is connected anew.
    if (m_connection && m_connection->hasFailed())
        m_connection.reset();
    // m_connection is set only after build succeeds; a throw frees the partial connection through
    // the local pointer.
    if (!m_connection) {
        EspeakVoice::load();
        initGStreamer();
        auto connection = std::make_unique<Connection>();
        // Set before build, which needs it for the caps and the byte limit.
        connection->sampleRate = EspeakVoice::sampleRate();
        connection->build(m_output, m_file);
        m_connection = std::move(connection);
    }
    return *m_connection;
}

int SpeechPlayer::rate()
{
    return connection().rate.load();
}

void SpeechPlayer::setRate(int rate)
{
    // Connects first, so a failed output raises SpeechError even for a rate in range. An
    // out-of-range rate leaves the stored one unchanged.
    Connection &c = connection();
    if (rate < MinimumRate || rate > MaximumRate)
        throw SpeechError(QStringLiteral("语速%1超出范围").arg(rate));
    c.rate.store(rate);
}

void SpeechPlayer::speak(const QString &piece)
{
    connection().enqueue({piece, false});
}

void SpeechPlayer::pause()
{
    // While paused the sink takes nothing, so the appsrc fills to its limit and the worker's push
    // blocks, halting synthesis too.
    gst_element_set_state(connection().pipeline, GST_STATE_PAUSED);
}

void SpeechPlayer::resume()
{
    gst_element_set_state(connection().pipeline, GST_STATE_PLAYING);
}

void SpeechPlayer::release()
{
    m_connection.reset();
}

qint64 SpeechPlayer::playedMs() const
{
    gint64 position = 0;
    // Never connects, being const; the position is in nanoseconds, so 1500000000 gives 1500.
    if (!m_connection || !gst_element_query_position(m_connection->pipeline, GST_FORMAT_TIME, &position))
        return 0;
    return position / GST_MSECOND;
}

bool SpeechPlayer::finish(int timeoutMs)
{
    if (!m_connection)
        return true;
    Connection &c = *m_connection;
    // The end marker goes behind the pieces still queued, so they are spoken first.
    c.enqueue({QString(), true});
    bool ended = false;
    {
        std::unique_lock lock(c.busMutex);
        // Waits at most timeoutMs; an error makes the result false even when EOS also arrived.
        c.busChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&c] { return c.ended || c.failed; });
        ended = c.ended && !c.failed;
    }
    // Released on every outcome, so a timeout cuts off whatever is still playing.
    release();
    return ended;
}

// ----- The player behind CreateSpeechService ---------------------------------------------

namespace {

std::unique_ptr<SpeechService> makePlayer()
{
    // Default arguments: the desktop's sound output.
    return std::make_unique<SpeechPlayer>();
}

constexpr SpeechMedia kGStreamerSpeech{makePlayer};

// Linked into a program, this code serves it rather than the module.
[[maybe_unused]] const bool g_linked = (LinkSpeechMedia(&kGStreamerSpeech), true);

} // namespace

const SpeechMedia &GStreamerSpeech()
{
    return kGStreamerSpeech;
}

} // namespace bilu
