#pragma once

#include <QString>

#include <optional>

namespace bilu {

// The values of the connection settings form: the server connection, its TLS switch and
// CA file, and the local database password (kept as a setting; the SQLite file has none).
struct ConnectionValues
{
    QString ServerIP;
    QString DBName;
    QString DBUser;
    QString DBUserPass;
    QString DBPassword;
    bool tls = false;
    QString caFile;
};

// The values in use (SystemInfo, read at start).
ConnectionValues CurrentConnectionValues();

// The fields the form checks, in its order; the server address and the CA file may be empty.
enum class ConnectionField { DBName, DBUser, DBUserPass, DBPassword };
// The first required value that is empty once trimmed, with the name message 1 shows.
struct MissingValue
{
    ConnectionField field;
    QString name;
};
std::optional<MissingValue> FirstMissingValue(const ConnectionValues &values);

// Whether the server address is a host, host:port or a socket path (ParseServerAddress);
// false with the reason in error.
bool IsServerAddress(const QString &address, QString *error);

// Writes the values as typed, enciphered with the settings key, into [ServerParams] and
// [LocalParams] of the program INI file, all in one write. They take effect at the next
// start: SystemInfo and the open connections are left alone. False with the reason in
// error, writing nothing, when the file cannot be written or the server address is not one.
bool StoreConnectionValues(const ConnectionValues &values, QString *error);

// Opens a connection of its own to the server with the values as typed (TLS included)
// and closes it again. False with the driver's reason in error.
bool TryServerConnection(const ConnectionValues &values, QString *error);
// Opens the local database file (which is never made here) and closes it again.
bool TryLocalConnection(QString *error);

} // namespace bilu
