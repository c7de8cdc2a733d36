#include "platform/db/sqlitebackup.h"

#include "core/error.h"
#include "core/lazylibrary.h"

#include <QFile>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace bilu {
namespace {

constexpr int BusyTimeoutMs = 5000;

// SQLite's backup functions, from libsqlite3 opened when a backup first needs it: the
// program's start does not load the library (Qt's SQLite driver brings its own use of it).
struct Sqlite
{
    decltype(&sqlite3_open_v2) open_v2 = nullptr;
    decltype(&sqlite3_close_v2) close_v2 = nullptr;
    decltype(&sqlite3_errmsg) errmsg = nullptr;
    decltype(&sqlite3_errstr) errstr = nullptr;
    decltype(&sqlite3_errcode) errcode = nullptr;
    decltype(&sqlite3_busy_timeout) busy_timeout = nullptr;
    decltype(&sqlite3_backup_init) backup_init = nullptr;
    decltype(&sqlite3_backup_step) backup_step = nullptr;
    decltype(&sqlite3_backup_finish) backup_finish = nullptr;
};

const Sqlite &sqlite()
{
    static const LazyApi<Sqlite> api("libsqlite3.so.0", [](LazyLibrary &lib, Sqlite &s) {
        return lib.bind(s.open_v2, "sqlite3_open_v2") && lib.bind(s.close_v2, "sqlite3_close_v2")
               && lib.bind(s.errmsg, "sqlite3_errmsg") && lib.bind(s.errstr, "sqlite3_errstr")
               && lib.bind(s.errcode, "sqlite3_errcode") && lib.bind(s.busy_timeout, "sqlite3_busy_timeout")
               && lib.bind(s.backup_init, "sqlite3_backup_init") && lib.bind(s.backup_step, "sqlite3_backup_step")
               && lib.bind(s.backup_finish, "sqlite3_backup_finish");
    });
    return api.get([] { return Error(QStringLiteral("数据库组件libsqlite3无法加载，无法复制单机版数据库")); });
}

// Closes the handles whatever happens.
struct Handles
{
    const Sqlite &api;
    sqlite3 *source = nullptr;
    sqlite3 *target = nullptr;
    ~Handles()
    {
        api.close_v2(source);
        api.close_v2(target);
    }
};

QString messageOf(const Sqlite &api, sqlite3 *db, int rc)
{
    return QString::fromUtf8(db ? api.errmsg(db) : api.errstr(rc));
}

bool copy(const Sqlite &api, const QByteArray &source, const QByteArray &target, QString *error)
{
    Handles h{api};
    int rc = api.open_v2(source.constData(), &h.source, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        *error = QStringLiteral("%1: %2").arg(QFile::decodeName(source), messageOf(api, h.source, rc));
        return false;
    }
    rc = api.open_v2(target.constData(), &h.target, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        *error = QStringLiteral("%1: %2").arg(QFile::decodeName(target), messageOf(api, h.target, rc));
        return false;
    }
    api.busy_timeout(h.source, BusyTimeoutMs);
    api.busy_timeout(h.target, BusyTimeoutMs);
    sqlite3_backup *backup = api.backup_init(h.target, "main", h.source, "main");
    if (!backup) {
        *error = messageOf(api, h.target, api.errcode(h.target));
        return false;
    }
    rc = api.backup_step(backup, -1);
    // Finishing rolls the target back unless every page was copied.
    api.backup_finish(backup);
    if (rc != SQLITE_DONE) {
        *error = QStringLiteral("%1: %2").arg(QFile::decodeName(source), QString::fromUtf8(api.errstr(rc)));
        return false;
    }
    rc = api.errcode(h.target);
    if (rc != SQLITE_OK) {
        *error = messageOf(api, h.target, rc);
        return false;
    }
    return true;
}

} // namespace

bool CopySqliteDatabase(const QString &source, const QString &target, QString *error)
{
    const Sqlite *api = nullptr;
    try {
        api = &sqlite();
    } catch (const Error &e) {
        if (error)
            *error = e.message();
        return false;
    }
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
    const bool ok = reason.isEmpty() && copy(*api, QFile::encodeName(source), to, &reason);
    if (!ok && made)
        ::unlink(to.constData());
    if (!ok && error)
        *error = reason;
    return ok;
}

} // namespace bilu
