/*
 * Reads the capture devices that GStreamer's device monitor lists into a shared list that holds a
 * reference to each device, and picks fixed caps for opening a camera. probe starts GStreamer and
 * keeps every video source and every audio source that is not a sound-server monitor. It also tags
 * the audio devices that only one capture may open at a time. NearestCaptureCaps parses a device's
 * caps string and turns each width, height and frame-rate field of every raw or JPEG structure
 * into a few candidate values with intCandidates and rateCandidates. It scores every combination
 * against the target size and 25 frames a second, and prints the best one as caps with single
 * values.
 */
#include "platform/capture/capturedevices.h"

#include "platform/capture/capturedevices_p.h"
#include "platform/capture/capturesystem.h"
#include "platform/capture/capturesystem_p.h"

#include <cmath>
#include <limits>
#include <optional>

namespace bilu {
namespace {

// Sound servers list the monitor of every output as a source; it records what the
// speakers play, not a microphone.
bool isMonitorSource(GstDevice *device)
{
    // gst_device_get_properties gives the caller its own structure, so it is freed here. A device
    // without properties counts as a microphone.
    GstStructure *props = gst_device_get_properties(device);
    if (!props)
        return false;
    const gchar *kind = gst_structure_get_string(props, "device.class");
    // The test provider in capturesystem.cpp sets device.class to "monitor" for a monitor entry,
    // so tests reach this path as well.
    const bool monitor = kind && g_strcmp0(kind, "monitor") == 0;
    gst_structure_free(props);
    return monitor;
}

QString displayName(GstDevice *device)
{
    // The display name is allocated for the caller and is freed once it has been copied into the
    // QString.
    gchar *name = gst_device_get_display_name(device);
    QString text = QString::fromUtf8(name);
    g_free(name);
    return text;
}

// A sound card opened directly through ALSA serves one capture at a time; through
// PulseAudio or PipeWire any number share it. Such a device is named by its ALSA name
// where it has one.
QString exclusiveKey(GstDevice *device)
{
    GstStructure *props = gst_device_get_properties(device);
    gboolean test = FALSE;
    if (props) {
        // Test devices mark themselves exclusive with ExclusiveDeviceProperty. They are keyed by
        // display name under their own prefix, so their keys never collide with an ALSA key.
        gst_structure_get_boolean(props, ExclusiveDeviceProperty, &test);
        gst_structure_free(props);
    }
    if (test)
        return QStringLiteral("test:") + displayName(device);
    // Every other device that is not ALSA gets an empty key and is treated as shared, as a
    // sound-server source is.
    if (g_strcmp0(G_OBJECT_TYPE_NAME(device), "GstAlsaDevice") != 0)
        return {};
    QString name;
    // internal-name is read only when the device's class declares it. When it is absent or empty,
    // the display name stands in.
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(device), "internal-name")) {
        gchar *internal = nullptr;
        g_object_get(device, "internal-name", &internal, nullptr);
        name = QString::fromUtf8(internal);
        g_free(internal);
    }
    return QStringLiteral("alsa:") + (name.isEmpty() ? displayName(device) : name);
}

// The values a caps field allows that lie nearest to `target`: the value itself, the
// target clamped into a range (on its step), or each value of a list.
QList<int> intCandidates(const GValue *value, int target)
{
    // A missing field leaves the dimension free, so the target itself is the only candidate.
    if (!value)
        return {target};
    if (G_VALUE_HOLDS_INT(value))
        return {g_value_get_int(value)};
    if (GST_VALUE_HOLDS_INT_RANGE(value)) {
        const int lo = gst_value_get_int_range_min(value);
        const int hi = gst_value_get_int_range_max(value);
        // A step of 0 or less counts as 1. Example: a range of 16 to 4096 with step 8 and target
        // 1001 gives below = 16 + 985/8*8 = 1000, so the candidates are {1000, 1008}. A target of
        // 5000 clamps to 4096, and since 4104 passes hi it gives only {4096}.
        const int step = std::max(1, gst_value_get_int_range_step(value));
        const int clamped = std::clamp(target, lo, hi);
        const int below = lo + (clamped - lo) / step * step;
        return below + step <= hi ? QList<int>{below, below + step} : QList<int>{below};
    }
    // A list is expanded element by element, so ranges inside it add their own candidates. Any
    // other type yields nothing, and NearestCaptureCaps then gets no combinations from that
    // structure.
    QList<int> values;
    if (GST_VALUE_HOLDS_LIST(value)) {
        for (guint i = 0; i < gst_value_list_get_size(value); ++i)
            values += intCandidates(gst_value_list_get_value(value, i), target);
    }
    return values;
}

struct Rate
{
    int num = 0;
    int den = 1;
    // A zero denominator gives 0 instead of dividing by zero.
    double perSecond() const { return den ? double(num) / den : 0.0; }
};

// A fraction range gives one candidate: the target if it lies inside, otherwise the nearer bound.
// For example, a range of 30/1 to 60/1 with target 25/1 yields 30/1. The comparison is by rate per
// second, so 50/2 is treated the same as 25/1.
QList<Rate> rateCandidates(const GValue *value, const Rate &target)
{
    if (GST_VALUE_HOLDS_FRACTION(value))
        return {{gst_value_get_fraction_numerator(value), gst_value_get_fraction_denominator(value)}};
    if (GST_VALUE_HOLDS_FRACTION_RANGE(value)) {
        const GValue *lo = gst_value_get_fraction_range_min(value);
        const GValue *hi = gst_value_get_fraction_range_max(value);
        const Rate min{gst_value_get_fraction_numerator(lo), gst_value_get_fraction_denominator(lo)};
        const Rate max{gst_value_get_fraction_numerator(hi), gst_value_get_fraction_denominator(hi)};
        if (target.perSecond() < min.perSecond())
            return {min};
        if (target.perSecond() > max.perSecond())
            return {max};
        return {target};
    }
    QList<Rate> values;
    if (GST_VALUE_HOLDS_LIST(value)) {
        for (guint i = 0; i < gst_value_list_get_size(value); ++i)
            values += rateCandidates(gst_value_list_get_value(value, i), target);
    }
    return values;
}

} // namespace

// A default list is empty but never null, so devices() can always be dereferenced. Copies share
// one Devices, whose destructor drops the device references when the last copy goes.
CaptureDeviceList::CaptureDeviceList() : m_devices(std::make_shared<Devices>()) {}
CaptureDeviceList::~CaptureDeviceList() = default;
CaptureDeviceList::CaptureDeviceList(const CaptureDeviceList &) = default;
CaptureDeviceList &CaptureDeviceList::operator=(const CaptureDeviceList &) = default;

CaptureDeviceList CaptureDeviceList::probe()
{
    // InitCapture throws CaptureError before any device is asked for if GStreamer could not start.
    InitCapture();
    auto devices = std::make_shared<Devices>();
    GstDeviceMonitor *monitor = gst_device_monitor_new();
    gst_device_monitor_add_filter(monitor, "Video/Source", nullptr);
    gst_device_monitor_add_filter(monitor, "Audio/Source", nullptr);
    GList *found = gst_device_monitor_get_devices(monitor);
    // A device with both classes is filed as video only, and video entries always get an empty
    // exclusive key. Each kept device takes its own reference, because the monitor's list is
    // released below together with its references.
    for (GList *item = found; item; item = item->next) {
        GstDevice *device = GST_DEVICE(item->data);
        if (gst_device_has_classes(device, "Video/Source"))
            devices->video.append({displayName(device), GST_DEVICE(gst_object_ref(device)), QString()});
        else if (gst_device_has_classes(device, "Audio/Source") && !isMonitorSource(device))
            devices->audio.append({displayName(device), GST_DEVICE(gst_object_ref(device)), exclusiveKey(device)});
    }
    g_list_free_full(found, gst_object_unref);
    gst_object_unref(monitor);

    CaptureDeviceList list;
    // Moving the list into the pointer-to-const means the devices cannot be changed once built.
    list.m_devices = std::move(devices);
    return list;
}

QStringList CaptureDeviceList::videoNames() const
{
    QStringList names;
    for (const auto &e : m_devices->video)
        names.append(e.name);
    return names;
}

QStringList CaptureDeviceList::audioNames() const
{
    QStringList names;
    for (const auto &e : m_devices->audio)
        names.append(e.name);
    return names;
}

// Returns empty when the string does not parse, when no structure is raw or JPEG, or when no
// candidate has a positive width and height.
QString NearestCaptureCaps(const QString &deviceCaps, QSize target)
{
    InitCapture();
    GstCaps *caps = gst_caps_from_string(deviceCaps.toUtf8().constData());
    if (!caps)
        return {};
    const Rate wantedRate{25, 1};

    struct Choice
    {
        const GstStructure *structure = nullptr;
        int width = 0;
        int height = 0;
        std::optional<Rate> rate;
        int sizeDistance = std::numeric_limits<int>::max();
        double rateDistance = 0;
        bool jpeg = false;
    };
    std::optional<Choice> best;
    // The comparison is strict, so of two equal choices the one met first wins. Size decides
    // first: for a target of 640x480, 640x480 at 30/1 beats 800x600 at 25/1, with distances 0
    // against 280. Between 640x480 at 30/1 and 640x480 at 25/1 the rate decides, and only after
    // that is raw preferred over JPEG.
    const auto better = [](const Choice &a, const Choice &b) {
        if (a.sizeDistance != b.sizeDistance)
            return a.sizeDistance < b.sizeDistance;
        if (std::abs(a.rateDistance - b.rateDistance) > 1e-6)
            return a.rateDistance < b.rateDistance;
        return !a.jpeg && b.jpeg;
    };

    for (guint i = 0; i < gst_caps_get_size(caps); ++i) {
        const GstStructure *s = gst_caps_get_structure(caps, i);
        const bool raw = gst_structure_has_name(s, "video/x-raw");
        const bool jpeg = gst_structure_has_name(s, "image/jpeg");
        if (!raw && !jpeg)
            continue;
        const QList<int> widths = intCandidates(gst_structure_get_value(s, "width"), target.width());
        const QList<int> heights = intCandidates(gst_structure_get_value(s, "height"), target.height());
        const GValue *rateValue = gst_structure_get_value(s, "framerate");
        QList<std::optional<Rate>> rates;
        // A structure without a framerate field gets one candidate with no rate. Its rate distance
        // is then 0, so it ties with an exact 25 and beats any other rate at the same size.
        if (rateValue) {
            for (const Rate &r : rateCandidates(rateValue, wantedRate))
                rates.append(r);
        } else {
            rates.append(std::nullopt);
        }
        for (int w : widths) {
            for (int h : heights) {
                for (const auto &rate : rates) {
                    Choice c;
                    c.structure = s;
                    c.width = w;
                    c.height = h;
                    c.rate = rate;
                    c.sizeDistance = std::abs(w - target.width()) + std::abs(h - target.height());
                    c.rateDistance = rate ? std::abs(rate->perSecond() - wantedRate.perSecond()) : 0.0;
                    c.jpeg = jpeg;
                    // A size of zero or below in either dimension is never chosen.
                    if (w > 0 && h > 0 && (!best || better(c, *best)))
                        best = c;
                }
            }
        }
    }

    QString result;
    if (best) {
        // The result keeps the chosen structure's media type and copies its format field as it
        // stands, so a format list stays a list. Width, height and rate become single values.
        GstStructure *chosen = gst_structure_new_empty(gst_structure_get_name(best->structure));
        gst_structure_set(chosen, "width", G_TYPE_INT, best->width, "height", G_TYPE_INT, best->height, nullptr);
        if (best->rate)
            gst_structure_set(chosen, "framerate", GST_TYPE_FRACTION, best->rate->num, best->rate->den, nullptr);
        if (const GValue *format = gst_structure_get_value(best->structure, "format"))
            gst_structure_set_value(chosen, "format", format);
        GstCaps *fixed = gst_caps_new_full(chosen, nullptr);
        gchar *text = gst_caps_to_string(fixed);
        result = QString::fromUtf8(text);
        g_free(text);
        gst_caps_unref(fixed);
    }
    gst_caps_unref(caps);
    return result;
}

} // namespace bilu
