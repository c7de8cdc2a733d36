/*
 * Loads a shared module by trying two places in turn, the running program's own folder and the
 * path fixed at build time, and returns the first result that the caller's check accepts. Each
 * place that fails adds a reason, and those reasons become the error text.
 */
#include "core/programmodule.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <dlfcn.h>
#include <unistd.h>

namespace bilu {

const void *OpenProgramModule(const char *fileName, const char *builtPath, const char *entry,
                              const std::function<const void *(void *)> &call, QString &error)
{
    QStringList candidates;
    char self[4096];
    // readlink writes no closing zero, so its returned length bounds the path; if it fails, only
    // the build path is tried.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0)
        candidates << QFileInfo(QString::fromLocal8Bit(self, int(n))).absolutePath() + QLatin1Char('/') + QLatin1String(fileName);
    candidates << QString::fromLocal8Bit(builtPath);

    QStringList reasons;
    for (const QString &path : std::as_const(candidates)) {
        if (!QFileInfo::exists(path))
            continue;
        // Never closed: the objects a module makes live in it for the rest of the process.
        void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            reasons << QStringLiteral("%1 cannot be loaded: %2").arg(path, QString::fromLocal8Bit(dlerror()));
            continue;
        }
        void *entryPoint = dlsym(handle, entry);
        if (!entryPoint) {
            reasons << QStringLiteral("%1 has no function %2").arg(path, QString::fromLatin1(entry));
            continue;
        }
        // call gives null when the result's version differs, and the loop then moves on to the
        // next place.
        if (const void *found = call(entryPoint))
            return found;
        reasons << QStringLiteral("%1 is of another version").arg(path);
    }
    // No reasons means that neither place held a file.
    error = reasons.isEmpty() ? QStringLiteral("%1 is missing beside the program").arg(QString::fromLatin1(fileName))
                              : reasons.join(QStringLiteral("; "));
    return nullptr;
}

} // namespace bilu
