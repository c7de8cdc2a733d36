/*
 * Creates capture output files that must not exist yet. Both entry points go through openNew,
 * which checks the folder and the path before opening with NewOnly. WriteNewFile then writes the
 * bytes and removes the file again when the write or the flush falls short.
 */
#include "platform/capture/newfile.h"

#include "core/librarytext.h"
#include "platform/capture/icapturecamera.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace bilu {
namespace {

// Opened with O_EXCL, so a file that appears meanwhile is not overwritten either.
void openNew(QFile &file)
{
    const QString path = file.fileName();
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!info.dir().exists())
        throw CaptureError(QStringLiteral("文件夹%1不存在").arg(QDir::toNativeSeparators(info.absolutePath())));
    // isSymLink is checked as well because exists() follows the link, so a dangling symlink would
    // otherwise pass as absent.
    if (info.exists() || info.isSymLink())
        throw CaptureError(QStringLiteral("文件%1已存在，不能覆盖").arg(shown));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw WithLibraryText(CaptureError(QStringLiteral("无法创建文件%1").arg(shown)), file.errorString());
}

} // namespace

void ReserveNewFile(const QString &path)
{
    QFile file(path);
    openNew(file);
}

void WriteNewFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    openNew(file);
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.close();
        file.remove();
        throw WithLibraryText(CaptureError(QStringLiteral("无法写入文件%1").arg(QDir::toNativeSeparators(path))), reason);
    }
    file.close();
}

} // namespace bilu
