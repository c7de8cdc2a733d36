#include "core/lazylibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <deque>

#include <dlfcn.h>
#include <unistd.h>

namespace bilu {

bool LazyLibrary::open()
{
    if (!m_handle)
        m_handle = dlopen(m_soname, RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        m_error = QStringLiteral("%1 cannot be loaded: %2").arg(QString::fromLatin1(m_soname), QString::fromLocal8Bit(dlerror()));
    return m_handle != nullptr;
}

void *LazyLibrary::symbol(const char *name)
{
    void *address = m_handle ? dlsym(m_handle, name) : nullptr;
    if (!address)
        m_error = QStringLiteral("%1 has no function %2").arg(QString::fromLatin1(m_soname), QString::fromLatin1(name));
    return address;
}

const void *OpenProgramModule(const char *fileName, const char *builtPath, const char *entry,
                              const std::function<const void *(void *)> &call, QString &error)
{
    static QMutex mutex; // the libraries kept open below
    QMutexLocker lock(&mutex);
    QStringList candidates;
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0)
        candidates << QFileInfo(QString::fromLocal8Bit(self, int(n))).absolutePath() + QLatin1Char('/') + QLatin1String(fileName);
    candidates << QString::fromLocal8Bit(builtPath);

    QStringList reasons;
    for (const QString &path : std::as_const(candidates)) {
        if (!QFileInfo::exists(path))
            continue;
        // Kept open for the rest of the process, as the objects a module makes live in it.
        static std::deque<QByteArray> names;
        static std::deque<LazyLibrary> libraries;
        names.push_back(QFile::encodeName(path));
        LazyLibrary *library = &libraries.emplace_back(names.back().constData());
        void *entryPoint = nullptr;
        if (library->open() && library->bind(entryPoint, entry)) {
            if (const void *found = call(entryPoint))
                return found;
            reasons << QStringLiteral("%1 is of another version").arg(path);
        } else {
            reasons << library->error();
        }
    }
    error = reasons.isEmpty() ? QStringLiteral("%1 is missing beside the program").arg(QString::fromLatin1(fileName))
                              : reasons.join(QStringLiteral("; "));
    return nullptr;
}

} // namespace bilu
