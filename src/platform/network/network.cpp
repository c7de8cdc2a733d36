#include "platform/network/network.h"

#include "core/lazylibrary.h"
#include "core/librarytext.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <deque>

#include <unistd.h>

namespace bilu {
namespace {

// Beside the program (as installed, and build/src/app/bilu in the build tree), else where
// the build put it (tests run from other build folders).
QStringList moduleCandidates()
{
    QStringList paths;
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0)
        paths << QFileInfo(QString::fromLocal8Bit(self, int(n))).absolutePath() + QStringLiteral("/bilu-network.so");
    paths << QStringLiteral(BILU_NETWORK_MODULE_BUILT);
    return paths;
}

// The module's functions, or null with the reason in error.
const NetworkFunctions *openModule(QString &error)
{
    static QMutex mutex;
    static const NetworkFunctions *functions = nullptr;
    static QString failure;
    static bool tried = false;
    QMutexLocker lock(&mutex);
    if (!tried) {
        tried = true;
        QStringList reasons;
        for (const QString &path : moduleCandidates()) {
            if (!QFileInfo::exists(path))
                continue;
            // Kept open for the rest of the process, as the fetches it makes live in it.
            static std::deque<QByteArray> names;
            static std::deque<LazyLibrary> libraries;
            names.push_back(QFile::encodeName(path));
            LazyLibrary *library = &libraries.emplace_back(names.back().constData());
            const NetworkModule *(*entry)() = nullptr;
            if (library->open() && library->bind(entry, NetworkModuleEntry)) {
                const NetworkModule *found = entry();
                if (found && found->version == NetworkModuleVersion) {
                    functions = found->functions;
                    break;
                }
                reasons << QStringLiteral("%1 is of another version").arg(path);
            } else {
                reasons << library->error();
            }
        }
        if (!functions)
            failure = reasons.isEmpty() ? QStringLiteral("bilu-network.so is missing beside the program")
                                        : reasons.join(QStringLiteral("; "));
    }
    error = failure;
    return functions;
}

} // namespace

const NetworkFunctions &Network()
{
    QString error;
    const NetworkFunctions *functions = openModule(error);
    if (!functions)
        throw WithLibraryText(NetworkError(QStringLiteral("无法加载网络组件bilu-network.so")), error);
    return *functions;
}

} // namespace bilu
