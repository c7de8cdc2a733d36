#pragma once

#include "platform/db/connection.h"

#include <QSqlDatabase>
#include <QString>

namespace bilu {

struct TSystemInfo;

// The two shared connections, made once per run and reconnected on demand. On first use
// each connection reads its database's schema version and creates or upgrades the schema
// only when that differs, so a server account with data rights only (SELECT, INSERT,
// UPDATE, DELETE) connects to a prepared database. A failure shows the getter's own
// message (for a database that needs changes the account may not make, what it lacks and
// how to mend it) and returns an invalid QSqlDatabase; the caller's next statement then
// fails in its own error handling.
QSqlDatabase GetServerConnection(); // MariaDB/MySQL at SystemInfo's server address
QSqlDatabase GetLocalConnection();  // SQLite file <data root>/data/local.db, never created here

// Where the settings say the server is (host, database, account, TLS).
ServerAddress ServerAddressOf(const TSystemInfo &info);

// The local database file.
QString LocalDatabaseFile();

// Makes the local database file with its schema and installation rows, under a
// temporary name renamed at the end, so no half-made file is left. Only the first-start
// setup of the data root calls it. Returns false with the reason in error.
bool CreateLocalDatabase(QString *error);

// Closes and forgets both connections (the state at process start).
void CloseConnections();

// The connection-string texts of the original drivers, for display and tests only;
// nothing connects with them.
QString FormatJetConnStr(const QString &dataSource, const QString &password);
QString FormatMySqlConnStr(const QString &server, const QString &database, const QString &user,
                           const QString &password);

} // namespace bilu
