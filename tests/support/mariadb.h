#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace bilu::test {

// A throw-away MariaDB server in a folder of its own, reached on a Unix socket.
namespace MariaDbServer {
QString socketPath(const QString &dir);
bool isUp(const QString &socket);
// Starts a server in dir (a new data folder is initialised when missing) unless one
// already answers there, with further server options (e.g. TLS certificates). With a
// port it also listens on 127.0.0.1 at that port; otherwise on its socket only. On
// failure returns false and sets error.
bool start(const QString &dir, QString *error, const QStringList &options = {}, int port = 0);
// A TCP port of 127.0.0.1 that nothing listens on right now.
int freeLocalPort();
// Stops the server of dir and waits for it to end.
bool stop(const QString &dir);
} // namespace MariaDbServer

// The socket of this test run's server: the one the ctest fixture started
// ($BILU_TEST_MARIADB_DIR, given only to tests that declare MARIADB), else one this process
// starts and stops at exit. Fails the calling test and gives an empty socket when no server
// can be had, and at once when ctest runs a test that did not declare MARIADB.
QString testMariaDbSocket();

// A server account: user name and password.
struct ServerAccount
{
    QString user;
    QString password;
};

// A database of its own on the test server for one test, dropped afterwards.
class TestDatabase
{
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    const QString &name() const { return m_name; }
    const QString &socket() const { return m_socket; }
    static QString user() { return QStringLiteral("root"); }
    // A connection of the test's own, open on the database.
    QSqlDatabase connection() const;
    // Opens a further connection under a new name (for concurrency tests).
    QSqlDatabase openConnection(const QString &connectionName) const;
    // An account with data rights only (SELECT, INSERT, UPDATE, DELETE) on this database,
    // as servers are usually run; made on first call, dropped with the database.
    ServerAccount dataOnlyAccount();

private:
    QString m_socket;
    QString m_name;
    QString m_connectionName;
    ServerAccount m_dataOnly;
};

} // namespace bilu::test
