#include "platform/db/connection.h"

#include "platform/db/sql.h"

#include <QFileInfo>
#include <QSqlError>

namespace bilu {
namespace {
const QString SystemCertificateFolder = QStringLiteral("/etc/ssl/certs");
}

bool openServerConnection(const QString &name, const ServerAddress &address, QString *error)
{
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), name);
    if (!db.isValid()) {
        if (error)
            *error = QStringLiteral("MariaDB driver not available");
        return false;
    }
    if (db.isOpen())
        db.close();
    QStringList options = {QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5"), QStringLiteral("MYSQL_OPT_RECONNECT=1"),
                           QStringLiteral("CLIENT_FOUND_ROWS=1")};
    if (address.tls) {
        // The driver reads its options up to the next ';'.
        if (address.caFile.contains(QLatin1Char(';'))) {
            if (error)
                *error = QStringLiteral("CA file name must not contain ';': %1").arg(address.caFile);
            return false;
        }
        if (!address.caFile.isEmpty() && !QFileInfo(address.caFile).isReadable()) {
            if (error)
                *error = QStringLiteral("CA file %1 cannot be read").arg(address.caFile);
            return false;
        }
        options.append(address.caFile.isEmpty() ? QStringLiteral("SSL_CAPATH=") + SystemCertificateFolder
                                                : QStringLiteral("SSL_CA=") + address.caFile);
    }
    if (address.host.startsWith(QLatin1Char('/'))) {
        db.setHostName(QStringLiteral("localhost"));
        options.append(QStringLiteral("UNIX_SOCKET=") + address.host);
    } else {
        db.setHostName(address.host);
    }
    db.setConnectOptions(options.join(QLatin1Char(';')));
    db.setDatabaseName(address.database);
    db.setUserName(address.user);
    db.setPassword(address.password);
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    try {
        // The client library falls back to a plain connection when the server offers no
        // TLS; such a session is closed before any statement of the program runs on it.
        if (address.tls) {
            const std::optional<QSqlRecord> cipher = selectRow(db, QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_cipher'"));
            if (!cipher || cipher->value(1).toString().isEmpty())
                throw DbError(QStringLiteral("the server did not accept an encrypted (TLS) connection"));
        }
        execSql(db, QStringLiteral("SET NAMES utf8mb4"));
    } catch (const DbError &e) {
        if (error)
            *error = e.message();
        db.close();
        return false;
    }
    return true;
}

bool openFileConnection(const QString &name, const QString &path, bool create, QString *error)
{
    if (!create && !QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("database file %1 does not exist").arg(path);
        return false;
    }
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    if (!db.isValid()) {
        if (error)
            *error = QStringLiteral("SQLite driver not available");
        return false;
    }
    if (db.isOpen())
        db.close();
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    return true;
}

Engine engineOf(const QSqlDatabase &db)
{
    return db.driverName() == QLatin1String("QSQLITE") ? Engine::Sqlite : Engine::MariaDb;
}

} // namespace bilu
