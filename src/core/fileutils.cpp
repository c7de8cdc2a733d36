#include "core/fileutils.h"

#include "core/fileerror.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace bilu {
namespace {

namespace fs = std::filesystem;

fs::path toPath(const QString &path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

// Copies the folder's entries; `skip` is the top-level target, left out when it lies
// inside the source so that a copy into a sub-folder does not copy itself for ever.
bool copyTree(const fs::path &source, const fs::path &target, const fs::path &skip)
{
    std::error_code ec;
    fs::directory_iterator it(source, ec);
    if (ec)
        return false;
    fs::create_directories(target, ec);
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const fs::directory_entry &entry = *it;
        const fs::path to = target / entry.path().filename();
        std::error_code entryError;
        if (entry.is_directory(entryError)) {
            // Links to folders are not followed: they could lead back up the tree.
            if (entry.is_symlink(entryError) || fs::equivalent(entry.path(), skip, entryError))
                continue;
            fs::create_directories(to, entryError);
            copyTree(entry.path(), to, skip);
        } else {
            fs::copy_file(entry.path(), to, fs::copy_options::overwrite_existing, entryError);
        }
    }
    return true;
}

} // namespace

bool CopyDirectory(const QString &source, const QString &target)
{
    struct stat st {};
    int error = 0;
    if (::stat(QFile::encodeName(source).constData(), &st) != 0)
        error = errno;
    else if (!S_ISDIR(st.st_mode))
        error = ENOTDIR;
    if (error != 0)
        throw FileError(QStringLiteral("Cannot open folder \"%1\". %2")
                            .arg(source, QString::fromLocal8Bit(strerror(error))));
    const fs::path to = toPath(target);
    return copyTree(toPath(source), to, to);
}

bool DirectoryExistsAttr(const QString &path)
{
    struct stat st {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFileInUse(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (path.isEmpty() || ::stat(name.constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    // Root may write to any file, so the read-only bits are judged on their own.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    const int fd = ::open(name.constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return true;
    ::close(fd);
    return false;
}

} // namespace bilu
