/*
 * Runs a MariaDB server for tests and gives each test a database of its own on it. MariaDbServer
 * starts mariadbd detached in one folder (data, socket, pid file, error log), polls until root can
 * log in on the socket, and stops it through the pid file. testMariaDbSocket picks the run's
 * server once and caches its socket. That server is either the ctest fixture's or one started here
 * in a temporary folder. TestDatabase uses that socket to create a uniquely named database with a
 * named Qt connection, and drops both when it ends.
 */
#include "support/mariadb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace bilu::test {
namespace MariaDbServer {

QString socketPath(const QString &dir)
{
    return QDir(dir).absoluteFilePath(QStringLiteral("sock"));
}

bool isUp(const QString &socket)
{
    if (!QFile::exists(socket))
        return false;
    // The thread id in the name keeps probes on two threads from sharing one Qt connection name.
    const QString name = QStringLiteral("bilu_probe_%1").arg(quintptr(QThread::currentThreadId()));
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), name);
        db.setUserName(QStringLiteral("root"));
        db.setConnectOptions(QStringLiteral("UNIX_SOCKET=%1").arg(socket));
        ok = db.open();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

static bool run(const QString &program, const QStringList &args, QString *error)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // Merged output feeds the error text. A crash, a non-zero exit or 120 seconds without
    // finishing all count as failure.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll());
        return false;
    }
    return true;
}

int freeLocalPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

bool start(const QString &dirPath, QString *error, const QStringList &options, int port)
{
    const QString dir = QDir(dirPath).absolutePath();
    const QString socket = socketPath(dir);
    // A server already answering on this folder's socket is reused as it stands, whatever options
    // and port were asked for.
    if (isUp(socket))
        return true;
    QDir().mkpath(dir);
    const QString data = dir + QStringLiteral("/data");
    // A data folder without the mysql system database is wiped and initialised anew. One that has
    // it is kept.
    if (!QFile::exists(data + QStringLiteral("/mysql"))) {
        QDir(data).removeRecursively();
        if (!run(QStringLiteral("mariadb-install-db"),
                 {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                  QStringLiteral("--user=root"), QStringLiteral("--auth-root-authentication-method=normal"),
                  QStringLiteral("--skip-test-db")},
                 error))
            return false;
    }
    // Removes a leftover socket file, so that isUp succeeds only once the new server has made its
    // own.
    QFile::remove(socket);
    QStringList args = {
        QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
        QStringLiteral("--socket=") + socket,
        QStringLiteral("--user=root"), QStringLiteral("--pid-file=") + dir + QStringLiteral("/pid"),
        QStringLiteral("--log-error=") + dir + QStringLiteral("/error.log"),
        QStringLiteral("--character-set-server=utf8mb4"), QStringLiteral("--collation-server=utf8mb4_general_ci"),
        QStringLiteral("--max-connections=500"), QStringLiteral("--innodb-flush-log-at-trx-commit=2"),
        QStringLiteral("--skip-log-bin")};
    if (port > 0)
        args << QStringLiteral("--bind-address=127.0.0.1") << QStringLiteral("--port=%1").arg(port);
    else
        args << QStringLiteral("--skip-networking");
    args += options;
    qint64 pid = 0;
    // startDetached lets the server outlive this process. Only the pid file, read by stop, finds
    // it again.
    if (!QProcess::startDetached(QStringLiteral("/usr/sbin/mariadbd"), args, dir, &pid)) {
        if (error)
            *error = QStringLiteral("cannot start /usr/sbin/mariadbd");
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    // Polls every 50 ms for up to 60 seconds.
    while (timer.elapsed() < 60000) {
        if (isUp(socket))
            return true;
        QThread::msleep(50);
    }
    if (error) {
        QFile log(dir + QStringLiteral("/error.log"));
        log.open(QIODevice::ReadOnly);
        *error = QStringLiteral("MariaDB did not come up: ") + QString::fromLocal8Bit(log.readAll().right(2000));
    }
    return false;
}

bool stop(const QString &dirPath)
{
    const QString dir = QDir(dirPath).absolutePath();
    QFile pidFile(dir + QStringLiteral("/pid"));
    // Without a pid file there is nothing to stop, which counts as success.
    if (!pidFile.open(QIODevice::ReadOnly))
        return true;
    const pid_t pid = pid_t(pidFile.readAll().trimmed().toLongLong());
    pidFile.close();
    if (pid <= 0 || ::kill(pid, SIGTERM) != 0)
        return true;
    QElapsedTimer timer;
    timer.start();
    // Signal 0 only tests whether the process still exists. After 30 seconds the server is killed
    // outright. stop reports true in every case.
    while (::kill(pid, 0) == 0 && timer.elapsed() < 30000)
        QThread::msleep(50);
    if (::kill(pid, 0) == 0)
        ::kill(pid, SIGKILL);
    return true;
}

} // namespace MariaDbServer

namespace {

// A server this process started because no fixture server was running.
struct OwnServer
{
    // dir is destroyed after the destructor body, so the server stops before its folder is
    // removed.
    QTemporaryDir dir;
    ~OwnServer() { MariaDbServer::stop(dir.path()); }
};

std::unique_ptr<OwnServer> g_ownServer;

} // namespace

QString testMariaDbSocket()
{
    // Cached for the whole process. After a failure it stays empty, so the next call tries again.
    static QString socket;
    if (!socket.isEmpty())
        return socket;
    const QString fixtureDir = qEnvironmentVariable("BILU_TEST_MARIADB_DIR");
    if (fixtureDir.isEmpty() && qEnvironmentVariableIsSet("BILU_TEST_UNDER_CTEST")) {
        // Under ctest the shared server runs only for the tests that declare it: an undeclared
        // test would race its shutdown, and a private server would hide the omission.
        ADD_FAILURE() << "this test uses MariaDB, but ctest runs it without the suite's server: declare MARIADB "
                         "in its bilu_test(...) or bilu_x11_test(...) (cmake/BiluLibrary.cmake)";
        return {};
    }
    // If the fixture folder's server does not answer, this falls through to a server of this
    // process's own.
    if (!fixtureDir.isEmpty() && MariaDbServer::isUp(MariaDbServer::socketPath(fixtureDir))) {
        socket = MariaDbServer::socketPath(fixtureDir);
        return socket;
    }
    QString error;
    auto own = std::make_unique<OwnServer>();
    if (!own->dir.isValid() || !MariaDbServer::start(own->dir.path(), &error)) {
        ADD_FAILURE() << "no MariaDB server for the tests: " << error.toStdString();
        return {};
    }
    socket = MariaDbServer::socketPath(own->dir.path());
    g_ownServer = std::move(own);
    // The atexit handler stops the server at normal exit.
    std::atexit([] { g_ownServer.reset(); });
    return socket;
}

static std::atomic<int> g_databaseCounter{0};

TestDatabase::TestDatabase() : m_socket(testMariaDbSocket())
{
    // Without a socket the driver would try the system's default server.
    if (m_socket.isEmpty())
        return;
    const int n = ++g_databaseCounter;
    // The process id and a per-process counter keep names apart across parallel test programs. For
    // example, the third database of process 4321 is bilu_t_4321_3, on connection
    // test_bilu_t_4321_3.
    m_name = QStringLiteral("bilu_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(n);
    m_connectionName = QStringLiteral("test_%1").arg(m_name);
    {
        // The admin connection has no database name, because the database does not exist yet.
        // Dropping first clears a leftover with the same name.
        QSqlDatabase admin = openConnection(m_connectionName + QStringLiteral("_admin"));
        QSqlQuery q(admin);
        if (!q.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_name))
            || !q.exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(m_name)))
            ADD_FAILURE() << "cannot create test database: " << q.lastError().text().toStdString();
        admin.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName + QStringLiteral("_admin"));
    openConnection(m_connectionName);
}

TestDatabase::~TestDatabase()
{
    {
        // false means look up without opening. When the constructor found no socket, nothing was
        // registered and isValid is false.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isValid()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_name));
            if (!m_dataOnly.user.isEmpty())
                q.exec(QStringLiteral("DROP USER IF EXISTS '%1'@'localhost'").arg(m_dataOnly.user));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

ServerAccount TestDatabase::dataOnlyAccount()
{
    if (!m_dataOnly.user.isEmpty())
        return m_dataOnly;
    // For bilu_t_4321_3 this gives user bilu_t_4321_3_data with password data-only-bilu_t_4321_3.
    const ServerAccount account{m_name + QStringLiteral("_data"), QStringLiteral("data-only-%1").arg(m_name)};
    QSqlQuery q(connection());
    if (!q.exec(QStringLiteral("DROP USER IF EXISTS '%1'@'localhost'").arg(account.user))
        || !q.exec(QStringLiteral("CREATE USER '%1'@'localhost' IDENTIFIED BY '%2'").arg(account.user, account.password))
        || !q.exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON `%1`.* TO '%2'@'localhost'")
                       .arg(m_name, account.user)))
        ADD_FAILURE() << "cannot create the data-only account: " << q.lastError().text().toStdString();
    m_dataOnly = account;
    return account;
}

QSqlDatabase TestDatabase::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

QSqlDatabase TestDatabase::openConnection(const QString &connectionName) const
{
    if (m_socket.isEmpty())
        return {};
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), connectionName);
    db.setUserName(user());
    db.setConnectOptions(QStringLiteral("UNIX_SOCKET=%1").arg(m_socket));
    if (!m_name.isEmpty() && connectionName != m_connectionName + QStringLiteral("_admin"))
        db.setDatabaseName(m_name);
    // A failed open fails the test, but the handle is still returned and stays registered under
    // its name.
    if (!db.open())
        ADD_FAILURE() << "cannot connect to the test server: " << db.lastError().text().toStdString();
    return db;
}

} // namespace bilu::test
