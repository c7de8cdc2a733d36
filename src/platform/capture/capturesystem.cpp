/*
 * Starts GStreamer once per process and checks that the elements needed by previews and recordings
 * are installed; a missing element becomes an error naming the package that supplies it. It also
 * defines a GObject test device and device provider. Once EnableCaptureTestSources registers them
 * as a static plugin, the device monitor lists the entries of g_testDevices like real hardware,
 * and opening one parses its pipeline description into a bin. The GStreamer capture media pairs
 * selfCheck with makeCameras, and it is handed to LinkCaptureMedia while static objects are
 * initialised.
 */
#include "platform/capture/capturesystem.h"

#include "core/librarytext.h"
#include "platform/capture/capturecamera.h"
#include "platform/capture/capturedevices.h"
#include "platform/capture/capturesystem_p.h"
#include "platform/capture/icapturecamera.h"
#include "platform/media/media.h"

#include <QMutex>
#include <QMutexLocker>

#include <mutex>

namespace bilu {
namespace {

struct ElementPackage
{
    const char *element;
    const char *package;
};

// What previews, recordings and snapshots use; the ASF muxer has a fallback and is
// checked apart.
constexpr ElementPackage kRequired[] = {
    {"queue", "libgstreamer1.0-0"},
    {"tee", "libgstreamer1.0-0"},
    {"identity", "libgstreamer1.0-0"},
    {"capsfilter", "libgstreamer1.0-0"},
    {"filesink", "libgstreamer1.0-0"},
    {"videoconvert", "gstreamer1.0-plugins-base"},
    {"videoscale", "gstreamer1.0-plugins-base"},
    {"audioconvert", "gstreamer1.0-plugins-base"},
    {"audioresample", "gstreamer1.0-plugins-base"},
    {"appsink", "gstreamer1.0-plugins-base"},
    {"clockoverlay", "gstreamer1.0-x"},
    {"v4l2src", "gstreamer1.0-plugins-good"},
    {"pulsesrc", "gstreamer1.0-plugins-good"},
    {"jpegdec", "gstreamer1.0-plugins-good"},
    {"avenc_wmv2", "gstreamer1.0-libav"},
    {"avenc_wmav2", "gstreamer1.0-libav"},
};

// CaptureSelfCheck tries these in this order, and either one is enough.
constexpr ElementPackage kMuxers[] = {
    {"asfmux", "gstreamer1.0-plugins-bad"},
    {"avmux_asf", "gstreamer1.0-libav"},
};

// Maps an element to the package to install for it. Unknown elements give an empty name. The two
// test sources are in neither table but are still covered here.
QString packageOf(const QString &element)
{
    for (const auto &e : kRequired) {
        if (element == QLatin1String(e.element))
            return QString::fromLatin1(e.package);
    }
    for (const auto &e : kMuxers) {
        if (element == QLatin1String(e.element))
            return QString::fromLatin1(e.package);
    }
    if (element == QLatin1String("videotestsrc") || element == QLatin1String("audiotestsrc"))
        return QStringLiteral("gstreamer1.0-plugins-base");
    return {};
}

bool haveFactory(const char *name)
{
    // The reference returned by the lookup is dropped at once, since only the factory's presence
    // matters.
    GstElementFactory *factory = gst_element_factory_find(name);
    if (!factory)
        return false;
    gst_object_unref(factory);
    return true;
}

// The test device provider: lists the configured test devices through the real device
// monitor, so the code that reads and opens devices is the one real devices go through.

QMutex g_testMutex;
// Guarded by g_testMutex. It is written by SetCaptureTestDevices and EnableCaptureTestSources and
// read by every probe of the test provider.
QList<CaptureTestDevice> g_testDevices;

// The GstDevice parent must stay the first member, as GObject instance layout requires, so the
// casts between GstDevice and TestDevice pointers line up. source holds the pipeline description,
// which finalize frees.
struct TestDevice
{
    GstDevice parent;
    gchar *source;
};

struct TestDeviceClass
{
    GstDeviceClass parent;
};

struct TestProvider
{
    GstDeviceProvider parent;
};

struct TestProviderClass
{
    GstDeviceProviderClass parent;
};

GType testDeviceType();
GType testProviderType();

// TRUE ghosts the description's unlinked pads onto the bin, so the bin links like a single source
// element. A description that fails to parse gives null, and its error is dropped.
GstElement *testDeviceCreateElement(GstDevice *device, const gchar *name)
{
    GError *error = nullptr;
    GstElement *bin = gst_parse_bin_from_description(reinterpret_cast<TestDevice *>(device)->source, TRUE, &error);
    if (!bin) {
        g_clear_error(&error);
        return nullptr;
    }
    if (name)
        gst_element_set_name(bin, name);
    return bin;
}

// The parent class, stored at class init so that finalize can chain up.
gpointer g_testDeviceParent = nullptr;

void testDeviceFinalize(GObject *object)
{
    g_free(reinterpret_cast<TestDevice *>(object)->source);
    // Chaining to the parent's finalize releases the GstDevice state after the description is
    // freed.
    G_OBJECT_CLASS(g_testDeviceParent)->finalize(object);
}

void testDeviceClassInit(gpointer klass, gpointer)
{
    g_testDeviceParent = g_type_class_peek_parent(klass);
    GST_DEVICE_CLASS(klass)->create_element = testDeviceCreateElement;
    G_OBJECT_CLASS(klass)->finalize = testDeviceFinalize;
}

void testDeviceInit(GTypeInstance *instance, gpointer)
{
    // source starts null, so finalize's g_free does nothing for a device that the probe never
    // filled.
    reinterpret_cast<TestDevice *>(instance)->source = nullptr;
}

// Runs on every monitor query, so a later SetCaptureTestDevices shows up at the next probe. Video
// devices advertise sizes from 16 to 4096 and rates from 1 to 60, so NearestCaptureCaps fixes them
// at the requested size and 25/1.
GList *testProviderProbe(GstDeviceProvider *)
{
    QMutexLocker lock(&g_testMutex);
    GList *devices = nullptr;
    for (const CaptureTestDevice &d : std::as_const(g_testDevices)) {
        GstCaps *caps = gst_caps_from_string(d.video ? "video/x-raw, width=(int)[16,4096], height=(int)[16,4096], "
                                                       "framerate=(fraction)[1/1,60/1]"
                                                     : "audio/x-raw");
        GstStructure *props = gst_structure_new("properties", "device.class", G_TYPE_STRING,
                                                d.monitor ? "monitor" : "test", nullptr);
        if (d.exclusive)
            gst_structure_set(props, ExclusiveDeviceProperty, G_TYPE_BOOLEAN, TRUE, nullptr);
        // The device keeps its own hold on the caps and properties passed at construction, which
        // is why both are released right after.
        auto *device = reinterpret_cast<TestDevice *>(
            g_object_new(testDeviceType(), "display-name", d.name.toUtf8().constData(), "device-class",
                         d.video ? "Video/Source" : "Audio/Source", "caps", caps, "properties", props, nullptr));
        gst_caps_unref(caps);
        gst_structure_free(props);
        // The description is set after construction; testDeviceCreateElement reads it when the
        // device is opened.
        device->source = g_strdup(d.source.toUtf8().constData());
        // The list and the device references in it pass to the caller.
        devices = g_list_append(devices, device);
    }
    return devices;
}

void testProviderClassInit(gpointer klass, gpointer)
{
    auto *providerClass = GST_DEVICE_PROVIDER_CLASS(klass);
    providerClass->probe = testProviderProbe;
    gst_device_provider_class_set_static_metadata(providerClass, "Bilu test sources", "Source/Video/Audio",
                                                  "Test cameras and microphones", "Bilu");
}

void testProviderInit(GTypeInstance *, gpointer) {}

GType testDeviceType()
{
    // The function-local static registers the type once, on first use, even when several threads
    // ask.
    static const GType type = g_type_register_static_simple(
        GST_TYPE_DEVICE, "BiluTestDevice", sizeof(TestDeviceClass), testDeviceClassInit, sizeof(TestDevice),
        testDeviceInit, GTypeFlags(0));
    return type;
}

GType testProviderType()
{
    static const GType type = g_type_register_static_simple(
        GST_TYPE_DEVICE_PROVIDER, "BiluTestProvider", sizeof(TestProviderClass), testProviderClassInit,
        sizeof(TestProvider), testProviderInit, GTypeFlags(0));
    return type;
}

constexpr const char *kTestProviderName = "bilutestdeviceprovider";

gboolean registerTestProvider(GstPlugin *plugin)
{
    // Primary rank is above the marginal floor, so the device monitor asks this provider.
    return gst_device_provider_register(plugin, kTestProviderName, GST_RANK_PRIMARY, testProviderType());
}

} // namespace

void InitCapture()
{
    // GStreamer is started at most once. A failure is kept, and this call and every later one
    // throw the same CaptureError.
    static std::once_flag once;
    static QString failure;
    std::call_once(once, [] {
        GError *error = nullptr;
        if (!gst_init_check(nullptr, nullptr, &error)) {
            failure = QStringLiteral("无法启动录像组件GStreamer");
            // The GStreamer message goes to the log, not into the thrown text.
            LogLibraryText(failure, TakeGstError(error));
        }
    });
    if (!failure.isEmpty())
        throw CaptureError(failure);
}

QList<CaptureTestDevice> DefaultCaptureTestDevices()
{
    // Two live video test patterns and two live tones at different frequencies, so tests can tell
    // the devices apart.
    return {
        {QStringLiteral("测试摄像头1"), true, QStringLiteral("videotestsrc is-live=true pattern=smpte")},
        {QStringLiteral("测试摄像头2"), true, QStringLiteral("videotestsrc is-live=true pattern=ball")},
        {QStringLiteral("测试麦克风1"), false, QStringLiteral("audiotestsrc is-live=true freq=440 volume=0.2")},
        {QStringLiteral("测试麦克风2"), false, QStringLiteral("audiotestsrc is-live=true freq=660 volume=0.2")},
    };
}

void SetCaptureTestDevices(const QList<CaptureTestDevice> &devices)
{
    QMutexLocker lock(&g_testMutex);
    g_testDevices = devices;
}

void EnableCaptureTestSources(bool exclusive)
{
    // GStreamer must be running before a plugin can be registered, and a failure to start throws
    // here.
    InitCapture();
    static std::once_flag once;
    // Registration happens once per process. The defaults fill in only when no devices were set
    // beforehand, so a list given earlier through SetCaptureTestDevices is kept.
    std::call_once(once, [] {
        {
            QMutexLocker lock(&g_testMutex);
            if (g_testDevices.isEmpty())
                g_testDevices = DefaultCaptureTestDevices();
        }
        gst_plugin_register_static(GST_VERSION_MAJOR, GST_VERSION_MINOR, "bilutestsources",
                                   "Bilu test cameras and microphones", registerTestProvider, "1.0", "unknown",
                                   "bilu", "bilu", "https://localhost/");
    });
    // Without exclusive, real devices are listed alongside the test ones.
    if (!exclusive)
        return;
    // The monitor asks only providers ranked marginal or above.
    GList *features = gst_registry_get_feature_list(gst_registry_get(), GST_TYPE_DEVICE_PROVIDER_FACTORY);
    // Every other provider drops to rank NONE, so from then on the monitor lists only test
    // devices. Nothing in this file raises those ranks again.
    for (GList *item = features; item; item = item->next) {
        auto *feature = GST_PLUGIN_FEATURE(item->data);
        if (g_strcmp0(gst_plugin_feature_get_name(feature), kTestProviderName) != 0)
            gst_plugin_feature_set_rank(feature, GST_RANK_NONE);
    }
    gst_plugin_feature_list_free(features);
}

QList<MissingCaptureElement> CaptureSelfCheck()
{
    InitCapture();
    QList<MissingCaptureElement> missing;
    for (const auto &e : kRequired) {
        if (!haveFactory(e.element))
            missing.append({QString::fromLatin1(e.element), QString::fromLatin1(e.package)});
    }
    // A muxer is reported missing only when neither one exists, and then under the first one's
    // name and package.
    if (!AvailableCaptureFactory({kMuxers[0].element, kMuxers[1].element}))
        missing.append({QString::fromLatin1(kMuxers[0].element), QString::fromLatin1(kMuxers[0].package)});
    return missing;
}

GstElement *MakeCaptureElement(const char *factory, const char *name)
{
    // Throws instead of returning null, and the error names the package to install.
    if (GstElement *element = gst_element_factory_make(factory, name))
        return element;
    throw MissingCaptureElementError(factory);
}

CaptureError MissingCaptureElementError(const char *factory)
{
    const QString element = QString::fromLatin1(factory);
    // An element that is in neither table and is not a test source gets an empty package name.
    return CaptureError(MissingCaptureElementsText({{element, packageOf(element)}}));
}

const char *AvailableCaptureFactory(std::initializer_list<const char *> factories)
{
    for (const char *f : factories) {
        if (haveFactory(f))
            return f;
    }
    return nullptr;
}

// Takes ownership of error and frees it. A null error gives an empty string.
QString TakeGstError(GError *error)
{
    if (!error)
        return {};
    QString text = QString::fromUtf8(error->message);
    g_error_free(error);
    return text;
}

namespace {

QList<MissingCaptureElement> selfCheck(bool testSources)
{
    // Test sources are registered before the check, but their factories are not among the elements
    // checked.
    if (testSources)
        EnableCaptureTestSources();
    return CaptureSelfCheck();
}

std::pair<std::unique_ptr<ICaptureCamera>, std::unique_ptr<ICaptureCamera>> makeCameras()
{
    // One probe serves both cameras, so they share the same device list and its references.
    const CaptureDeviceList devices = CaptureDeviceList::probe();
    return {std::make_unique<CaptureCamera>(devices), std::make_unique<CaptureCamera>(devices)};
}

constexpr CaptureMedia kGStreamerCapture{selfCheck, makeCameras};

// Linked into a program, this code serves it rather than the module.
[[maybe_unused]] const bool g_linked = (LinkCaptureMedia(&kGStreamerCapture), true);

} // namespace

// Returns the same object that is passed to LinkCaptureMedia during static initialisation.
const CaptureMedia &GStreamerCapture()
{
    return kGStreamerCapture;
}

} // namespace bilu
