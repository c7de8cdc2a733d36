#include "platform/media/media.h"

#include "core/lazylibrary.h"
#include "core/librarytext.h"
#include "platform/speech/speechservice.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <deque>

#include <unistd.h>

namespace bilu {
namespace {

const CaptureMedia *g_linkedCapture = nullptr;
const SpeechMedia *g_linkedSpeech = nullptr;

// Beside the program (as installed, and build/src/app/bilu in the build tree), else where
// the build put it (tests and benches run from other build folders).
QStringList moduleCandidates()
{
    QStringList paths;
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0)
        paths << QFileInfo(QString::fromLocal8Bit(self, int(n))).absolutePath() + QStringLiteral("/bilu-media.so");
    paths << QStringLiteral(BILU_MEDIA_MODULE_BUILT);
    return paths;
}

// The module's functions, or null with the reason in error.
const MediaModule *openModule(QString &error)
{
    static QMutex mutex;
    static const MediaModule *module = nullptr;
    static QString failure;
    static bool tried = false;
    QMutexLocker lock(&mutex);
    if (!tried) {
        tried = true;
        QStringList reasons;
        for (const QString &path : moduleCandidates()) {
            if (!QFileInfo::exists(path))
                continue;
            // Kept open for the rest of the process, as the objects it makes live in it.
            static std::deque<QByteArray> names;
            static std::deque<LazyLibrary> libraries;
            names.push_back(QFile::encodeName(path));
            LazyLibrary *library = &libraries.emplace_back(names.back().constData());
            const MediaModule *(*entry)() = nullptr;
            if (library->open() && library->bind(entry, MediaModuleEntry)) {
                const MediaModule *found = entry();
                if (found && found->version == MediaModuleVersion) {
                    module = found;
                    break;
                }
                reasons << QStringLiteral("%1 is of another version").arg(path);
            } else {
                reasons << library->error();
            }
        }
        if (!module)
            failure = reasons.isEmpty() ? QStringLiteral("bilu-media.so is missing beside the program")
                                        : reasons.join(QStringLiteral("; "));
    }
    error = failure;
    return module;
}

} // namespace

const CaptureMedia &Capture()
{
    if (g_linkedCapture)
        return *g_linkedCapture;
    QString error;
    const MediaModule *module = openModule(error);
    if (!module)
        throw WithLibraryText(CaptureError(QStringLiteral("无法加载录像组件bilu-media.so")), error);
    return *module->capture;
}

const SpeechMedia &Speech()
{
    if (g_linkedSpeech)
        return *g_linkedSpeech;
    QString error;
    const MediaModule *module = openModule(error);
    if (!module)
        throw WithLibraryText(SpeechError(QStringLiteral("无法加载朗读组件bilu-media.so")), error);
    return *module->speech;
}

void LinkCaptureMedia(const CaptureMedia *functions)
{
    g_linkedCapture = functions;
}

void LinkSpeechMedia(const SpeechMedia *functions)
{
    g_linkedSpeech = functions;
}

} // namespace bilu
