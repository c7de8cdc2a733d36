/*
 * Reads the files compiled into the program under the resource root ":/shipped" and copies a
 * shipped folder onto disk file by file, using ShippedFiles for the list.
 */
#include "services/shippedfiles.h"

#include "core/paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace bilu {

namespace {
const QString root = QStringLiteral(":/shipped");
}

QString ShippedPath(const QString &relative)
{
    return joinPath(root, relative);
}

QStringList ShippedFiles(const QString &folder)
{
    const QString base = ShippedPath(folder);
    QStringList files;
    QDirIterator it(base, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(base).relativeFilePath(it.next());
    files.sort();
    return files;
}

bool InstallShippedFolder(const QString &folder, const QString &target, bool overwrite)
{
    bool ok = QDir().mkpath(target);
    for (const QString &relative : ShippedFiles(folder)) {
        const QString to = joinPath(target, relative);
        if (!overwrite && QFileInfo::exists(to))
            continue;
        QFile from(joinPath(ShippedPath(folder), relative));
        QDir().mkpath(QFileInfo(to).absolutePath());
        // QSaveFile replaces the target only on commit, so a failed copy leaves an existing file
        // as it was; the failure makes the result false and the remaining files are still tried.
        QSaveFile out(to);
        if (!from.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) || out.write(from.readAll()) < 0
            || !out.commit()) {
            ok = false;
            continue;
        }
        // Each copied file ends up readable and writable by its owner only.
        QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return ok;
}

} // namespace bilu
