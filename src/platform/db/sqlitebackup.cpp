/*
 * Copies one SQLite database file onto another through SQLite's backup API. CopySqliteDatabase
 * first creates a missing target as an empty owner-only file. copy then opens the source read-only
 * and the target read-write, runs the whole backup in one step, and checks both the step result
 * and the target's error state. Handles closes both connections on every return path, and a target
 * file created by this call is unlinked when anything fails.
 */
#include "platform/db/sqlitebackup.h"

#include <QFile>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace bilu {
namespace {

// Milliseconds each connection waits on a locked database before an operation reports busy.
constexpr int BusyTimeoutMs = 5000;

// Closes the handles whatever happens.
struct Handles
{
    sqlite3 *source = nullptr;
    sqlite3 *target = nullptr;
    // Runs after copy has called sqlite3_backup_finish, so no backup object is left on the target
    // connection; closing a null handle does nothing.
    ~Handles()
    {
        sqlite3_close_v2(source);
        sqlite3_close_v2(target);
    }
};

// Prefers the connection's own message; when no handle exists, it falls back to SQLite's generic
// text for the result code.
QString messageOf(sqlite3 *db, int rc)
{
    return QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
}

bool copy(const QByteArray &source, const QByteArray &target, QString *error)
{
    Handles h;
    int rc = sqlite3_open_v2(source.constData(), &h.source, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        *error = QStringLiteral("%1: %2").arg(QFile::decodeName(source), messageOf(h.source, rc));
        return false;
    }
    rc = sqlite3_open_v2(target.constData(), &h.target, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        *error = QStringLiteral("%1: %2").arg(QFile::decodeName(target), messageOf(h.target, rc));
        return false;
    }
    sqlite3_busy_timeout(h.source, BusyTimeoutMs);
    sqlite3_busy_timeout(h.target, BusyTimeoutMs);
    sqlite3_backup *backup = sqlite3_backup_init(h.target, "main", h.source, "main");
    if (!backup) {
        *error = messageOf(h.target, sqlite3_errcode(h.target));
        return false;
    }
    // A page count of -1 copies every remaining page in one step, so SQLITE_DONE is the only
    // success; a source or target still locked after the busy timeout ends the copy as a failure.
    rc = sqlite3_backup_step(backup, -1);
    // Finishing rolls the target back unless every page was copied.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        *error = QStringLiteral("%1: %2").arg(QFile::decodeName(source), QString::fromUtf8(sqlite3_errstr(rc)));
        return false;
    }
    // Reads the target connection's error code after the backup has been finished, so a step that
    // reported done is still checked on the target itself.
    rc = sqlite3_errcode(h.target);
    if (rc != SQLITE_OK) {
        *error = messageOf(h.target, rc);
        return false;
    }
    return true;
}

} // namespace

bool CopySqliteDatabase(const QString &source, const QString &target, QString *error)
{
    QString reason;
    const QByteArray to = QFile::encodeName(target);
    bool made = false;
    // An empty file is an empty database; made here it gets the owner-only mode that the
    // database files SQLite adds beside it (journal) take over.
    const int fd = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        made = true;
    } else if (errno != EEXIST) {
        reason = QStringLiteral("%1: %2").arg(target, QString::fromLocal8Bit(std::strerror(errno)));
    }
    // The copy is skipped when creating the file failed for any reason other than the file already
    // existing.
    const bool ok = reason.isEmpty() && copy(QFile::encodeName(source), to, &reason);
    if (!ok && made)
        ::unlink(to.constData());
    if (!ok && error)
        *error = reason;
    return ok;
}

} // namespace bilu
