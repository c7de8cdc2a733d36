#pragma once

#include "platform/db/dialect.h"

#include <QSqlDatabase>
#include <QString>

namespace bilu {

// Where the server database is. Each part is handed to the driver as a property of its
// own, never pasted into a connection string. A host that starts with "/" is the path of
// the server's Unix socket.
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
