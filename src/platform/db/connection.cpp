/*
 * Opens the program's named Qt SQL connections. ParseServerAddress turns the address text from the
 * settings into a host and port or a socket path. openServerConnection builds the MariaDB driver
 * options from that and the TLS settings, opens the connection, then checks the session, while
 * openFileConnection opens an SQLite file. Both openers reuse a connection already registered
 * under the name, closing it first. engineOf tells the two kinds apart by driver name.
 */
#include "platform/db/connection.h"

#include "platform/db/sql.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>

namespace bilu {
namespace {
const QString SystemCertificateFolder = QStringLiteral("/etc/ssl/certs");

// Returns nullopt so a caller can return the result directly; the message is written only when the
// caller passed somewhere to put it.
std::optional<ServerEndpoint> refuseAddress(const QString &address, const QString &reason, QString *error)
{
    if (error)
        *error = QStringLiteral("服务器地址“%1”%2").arg(address, reason);
    return std::nullopt;
}

bool isHostName(const QString &host)
{
    // A host name starts and ends with a letter, digit or underscore, with dots and hyphens
    // allowed between; 'db.example' and 'a' match, '-db' and 'db.' do not.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_]([A-Za-z0-9_.-]*[A-Za-z0-9_])?$"));
    return name.match(host).hasMatch();
}

bool isIpv6(const QString &host)
{
    static const QRegularExpression ipv6(QStringLiteral("^[0-9A-Fa-f]*:[0-9A-Fa-f:.]*$"));
    return ipv6.match(host).hasMatch();
}

} // namespace

std::optional<ServerEndpoint> ParseServerAddress(const QString &text, QString *error)
{
    const QString address = text.trimmed();
    const QString format = QStringLiteral("格式不正确，应为主机名或IP地址、主机:端口，或本地套接字路径");
    ServerEndpoint endpoint;
    if (address.isEmpty())
        return endpoint;
    if (address.startsWith(QLatin1Char('/'))) {
        // The driver reads the socket path from its option text, up to the next ';'.
        for (const QChar c : address) {
            if (c == QLatin1Char(';') || c.category() == QChar::Other_Control)
                return refuseAddress(address, format, error);
        }
        endpoint.socket = address;
        return endpoint;
    }
    QString host = address;
    QString port;
    if (address.startsWith(QLatin1Char('['))) {
        // Group 1 is the address inside the brackets and group 2 the optional port; '[::1]:'
        // captures an empty port and is refused, while '[::1]' has no second group at all.
        static const QRegularExpression bracketed(QStringLiteral("^\\[([^\\]]*)\\](?::(.*))?$"));
        const QRegularExpressionMatch m = bracketed.match(address);
        if (!m.hasMatch() || !isIpv6(m.captured(1)) || (m.lastCapturedIndex() == 2 && m.captured(2).isEmpty()))
            return refuseAddress(address, format, error);
        host = m.captured(1);
        port = m.captured(2);
    } else if (address.count(QLatin1Char(':')) == 1) {
        host = address.section(QLatin1Char(':'), 0, 0);
        port = address.section(QLatin1Char(':'), 1);
        if (host.isEmpty() || port.isEmpty() || !isHostName(host))
            return refuseAddress(address, format, error);
    } else if (address.contains(QLatin1Char(':'))) {
        if (!isIpv6(address))
            return refuseAddress(address, format, error);
    } else if (!isHostName(address)) {
        return refuseAddress(address, format, error);
    }
    if (!port.isEmpty()) {
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
        // At most five digits, then range-checked, so '0', '65536' and '+80' all fail; a port with
        // non-digits becomes 0 and fails the same check.
        const int number = digits.match(port).hasMatch() ? port.toInt() : 0;
        if (number < 1 || number > 65535)
            return refuseAddress(address, QStringLiteral("的端口应为1到65535之间的数字"), error);
        endpoint.port = number;
    }
    endpoint.host = host;
    return endpoint;
}

bool openServerConnection(const QString &name, const ServerAddress &address, QString *error)
{
    // database(name, false) fetches a registered connection without opening it, so a reused name
    // keeps its driver and is reconfigured below.
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), name);
    if (!db.isValid()) {
        if (error)
            *error = QStringLiteral("MariaDB driver not available");
        return false;
    }
    if (db.isOpen())
        db.close();
    // Every connection gets these options; with CLIENT_FOUND_ROWS, an UPDATE that sets a column to
    // its current value still counts the matched row as affected.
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
    QString addressError;
    const std::optional<ServerEndpoint> endpoint = ParseServerAddress(address.host, &addressError);
    if (!endpoint) {
        if (error)
            *error = addressError;
        return false;
    }
    if (!endpoint->socket.isEmpty()) {
        db.setHostName(QStringLiteral("localhost"));
        options.append(QStringLiteral("UNIX_SOCKET=") + endpoint->socket);
    } else {
        // The client library takes "localhost" for its socket whatever the port: with a
        // port the officer means the network.
        const bool loopbackName = endpoint->host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
        db.setHostName(endpoint->port && loopbackName ? QStringLiteral("127.0.0.1") : endpoint->host);
        db.setPort(endpoint->port ? endpoint->port : -1);
    }
    db.setConnectOptions(options.join(QLatin1Char(';')));
    db.setDatabaseName(address.database);
    db.setUserName(address.user);
    db.setPassword(address.password);
    // On failure the connection stays registered under its name, closed, for a later call to
    // reopen.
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
            // The value column of Ssl_cipher is empty on a plain session; a missing row counts as
            // no TLS as well.
            if (!cipher || cipher->value(1).toString().isEmpty())
                throw DbError(QStringLiteral("the server did not accept an encrypted (TLS) connection"));
        }
        // Runs only after the TLS check has passed, so no statement is sent on an unencrypted
        // session when TLS is required.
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
    // Checked before the connection is registered, because SQLite would otherwise create the file
    // on open.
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
    // Waits up to 5000 ms for a lock held by another connection before a statement fails as busy.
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
    // Any driver other than QSQLITE counts as MariaDB.
    return db.driverName() == QLatin1String("QSQLITE") ? Engine::Sqlite : Engine::MariaDb;
}

} // namespace bilu
