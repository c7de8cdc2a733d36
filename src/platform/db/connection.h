#pragma once

#include "platform/db/dialect.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace bilu {

// Where a server address points: a host name or IP address with an optional port, or the
// path of the server's local (Unix) socket.
struct ServerEndpoint
{
    QString host;   // empty: the client library's default (the local server)
    int port = 0;   // 0: the default port
    QString socket; // set instead of host for a local socket
};

// Reads a server address as the connection settings take it: a host ("db.example",
// "10.0.0.5", an IPv6 address, bare or in brackets), a host with a port ("10.0.0.5:3407",
// "[::1]:3407"), or an absolute socket path ("/run/mysqld/mysqld.sock"). Blanks around it
// are ignored; empty text is the local default server. Anything else is refused: nothing
// with the reason, in Chinese, in error.
std::optional<ServerEndpoint> ParseServerAddress(const QString &text, QString *error);

// Where the server database is. Each part is handed to the driver as a property of its
// own, never pasted into a connection string. The host is the address as the settings
// hold it (see ParseServerAddress).
struct ServerAddress
{
    QString host;
    QString database;
    QString user;
    QString password;
    // Require TLS: the driver then verifies the server's certificate against caFile, or
    // against the system's certificates when caFile is empty.
    bool tls = false;
    QString caFile = {};
};

// Opens (or reopens) the named MariaDB/MySQL connection with utf8mb4 text, a short
// connect timeout, automatic reconnection and "matched rows" as the affected-row count.
// The connection is added on first use and kept under its name. Returns false and sets
// error when it cannot be opened.
bool openServerConnection(const QString &name, const ServerAddress &address, QString *error);

// Opens the named SQLite connection on a file. Unless create is true a missing file is
// an error: the database is never made silently.
bool openFileConnection(const QString &name, const QString &path, bool create, QString *error);

// The engine behind a connection (by its driver).
Engine engineOf(const QSqlDatabase &db);

} // namespace bilu
