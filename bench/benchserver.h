#pragma once

// What the database benches share: a throw-away database on a local MariaDB, and the
// timing of repeated runs.
#include "platform/db/connection.h"
#include "platform/db/sql.h"

#include "support/mariadb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace bilu::bench {

// A database of the bench's own on a local MariaDB: the server in $BILU_TEST_MARIADB_DIR,
// else one started in a temporary folder and stopped with this object. The database,
// named after the prefix and the process, is dropped with it too.
class BenchDatabase
{
public:
    BenchDatabase(const QString &connection, const QString &prefix) : m_connection(connection)
    {
        m_folder = qEnvironmentVariable("BILU_TEST_MARIADB_DIR");
        m_own = m_folder.isEmpty();
        if (m_own)
            m_folder = m_dir.filePath(QStringLiteral("mariadb"));
        QString error;
        if (!test::MariaDbServer::start(m_folder, &error)) {
            std::fprintf(stderr, "cannot start MariaDB: %s\n", qPrintable(error));
            return;
        }
        m_started = true;
        m_socket = test::MariaDbServer::socketPath(m_folder);
        if (!openServerConnection(connection, {m_socket, QString(), QStringLiteral("root"), QString()}, &error)) {
            std::fprintf(stderr, "cannot connect: %s\n", qPrintable(error));
            return;
        }
        m_name = QStringLiteral("%1_%2").arg(prefix).arg(QCoreApplication::applicationPid());
        execSql(db(), QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(m_name));
        execSql(db(), QStringLiteral("USE `%1`").arg(m_name));
    }
    ~BenchDatabase()
    {
        if (!m_name.isEmpty()) {
            execSql(db(), QStringLiteral("DROP DATABASE `%1`").arg(m_name));
            db().close();
        }
        QSqlDatabase::removeDatabase(m_connection);
        if (m_own && m_started)
            test::MariaDbServer::stop(m_folder);
    }
    BenchDatabase(const BenchDatabase &) = delete;
    BenchDatabase &operator=(const BenchDatabase &) = delete;

    // Whether the database is there (a failure has been printed).
    bool ok() const { return !m_name.isEmpty(); }
    QSqlDatabase db() const { return QSqlDatabase::database(m_connection, false); }
    const QString &name() const { return m_name; }
    const QString &socket() const { return m_socket; }
    // A folder for the bench's other files, removed at the end.
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_connection;
    QString m_folder;
    QString m_socket;
    QString m_name;
    bool m_own = false;
    bool m_started = false;
};

// Milliseconds of repeated runs of one measured step.
struct Timing
{
    double median = 0;
    double worst = 0;
    int rows = 0; // what the last run gave
};

inline Timing TimeRuns(int runs, const std::function<int()> &once)
{
    QList<double> times;
    Timing timing;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        timing.rows = once();
        times << clock.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    timing.median = times.at(times.size() / 2);
    timing.worst = times.last();
    return timing;
}

} // namespace bilu::bench
