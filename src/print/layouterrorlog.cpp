/*
 * Writes one line per failed body paragraph to a text file for each day, under a folder fixed at
 * construction. append picks the file from the current clock date, creates the folder when it is
 * missing, and gives up quietly on any failure.
 */
#include "print/layouterrorlog.h"

#include "core/clock.h"
#include "core/fileutils.h"
#include "core/gbk.h"
#include "core/paths.h"

#include <QDir>
#include <QStringBuilder>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bilu {

LayoutErrorLog::LayoutErrorLog(QString folder) : m_folder(std::move(folder)) {}

QString LayoutErrorLog::fileFor(const QDate &day) const
{
    return joinPath(m_folder, day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".txt"));
}

void LayoutErrorLog::append(int paragraphIndex, const QString &rest, const QString &message) const
{
    const QDateTime now = currentDateTime();
    const QString file = fileFor(now.date());
    // A file reported as in use is left alone, and this line is dropped.
    if (IsFileInUse(file))
        return;
    QDir().mkpath(m_folder);
    // O_APPEND puts each write at the current end of the file. The 0600 mode applies only when
    // this call creates the file, so the fchmod below also narrows an existing file.
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    ::fchmod(fd, 0600);
    // Another writer holding the file: skip the line rather than wait.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        const QString line = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) % QStringLiteral("[07]")
                             % QString::number(paragraphIndex) % u'-' % rest % u' ' % message % QStringLiteral("\r\n");
        const QByteArray bytes = Gbk::encode(line);
        qsizetype written = 0;
        while (written < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
            if (n <= 0)
                break;
            written += n;
        }
        ::flock(fd, LOCK_UN);
    }
    ::close(fd);
}

} // namespace bilu
