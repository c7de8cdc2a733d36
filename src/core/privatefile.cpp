/*
 * Writes files through an owner-only temporary file beside the target, which commit renames over
 * it, and strips group and other permissions from owned trees. PrivateSaveFile keeps both a QFile
 * and the raw descriptor; the QFile leaves the descriptor open, so commit and the destructor close
 * it themselves. MakeTreePrivate counts its changes in a thread-local counter because the nftw
 * callback takes no context.
 */
#include "core/privatefile.h"

#include "core/fileerror.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bilu {
namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(strerror(error));
}

// nftw calls back a plain function: the count of one walk.
thread_local int t_madePrivate = 0;

int makePrivate(const char *path, const struct stat *info, int type, FTW *)
{
    // Skips symbolic links, entries owned by others, and entries with no group or other bits. The
    // 07700 mask keeps the owner bits and the setuid, setgid and sticky bits; returning 0
    // continues the walk.
    if (type == FTW_SL || type == FTW_SLN || info->st_uid != geteuid() || (info->st_mode & 077) == 0)
        return 0;
    if (::chmod(path, info->st_mode & 07700) == 0)
        ++t_madePrivate;
    return 0;
}

} // namespace

PrivateSaveFile::PrivateSaveFile(QString target) : m_target(std::move(target))
{
    const QFileInfo info(m_target);
    // The temporary name is the target's name behind a leading dot, plus six characters that
    // mkostemp replaces to make it unique.
    QByteArray pattern = QFile::encodeName(info.absolutePath() + QLatin1String("/.")
                                           + info.fileName() + QLatin1String(".XXXXXX"));
    // mkostemp creates the file with mode 0600 whatever the umask.
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        throw FileCreateError(m_target, systemError(errno));
    m_tempPath = QFile::decodeName(pattern);
    m_fd = fd;
    if (!m_file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)) {
        ::close(fd);
        ::unlink(pattern.constData());
        throw FileCreateError(m_target, m_file.errorString());
    }
}

PrivateSaveFile::~PrivateSaveFile()
{
    m_file.close();
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_committed)
        ::unlink(QFile::encodeName(m_tempPath).constData());
}

void PrivateSaveFile::commit()
{
    m_file.close();
    // Closing reports a failed write that the file system deferred.
    const int closed = ::close(m_fd);
    // Set to -1 before any throw so that the destructor does not close the descriptor a second
    // time.
    m_fd = -1;
    if (closed != 0)
        throw StreamError::write();
    if (::rename(QFile::encodeName(m_tempPath).constData(), QFile::encodeName(m_target).constData()) != 0)
        throw FileCreateError(m_target, systemError(errno));
    m_committed = true;
}

void CopyFilePrivately(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw FileOpenError(source, in.errorString());
    PrivateSaveFile out(target);
    constexpr qint64 Chunk = 1 << 20;
    for (;;) {
        const QByteArray block = in.read(Chunk);
        // An empty read means end of file unless the device reports an error.
        if (block.isEmpty()) {
            if (in.error() != QFileDevice::NoError)
                throw FileOpenError(source, in.errorString());
            break;
        }
        if (out.file().write(block) != block.size())
            throw StreamError::write();
    }
    out.commit();
}

void UsePrivateFileModes()
{
    ::umask(077);
}

int MakeTreePrivate(const QString &folder)
{
    t_madePrivate = 0;
    // 16 is the most descriptors nftw keeps open at once.
    nftw(QFile::encodeName(folder).constData(), makePrivate, 16, FTW_PHYS);
    return t_madePrivate;
}

} // namespace bilu
