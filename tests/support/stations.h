#pragma once

// Workstations at once: threads that each open a connection of their own to one server
// database, make ready, and start their work together.

#include "core/error.h"
#include "platform/db/connection.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSqlDatabase>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace bilu::test {

// Takes a station's error, from any thread.
using StationReport = std::function<void(const QString &error)>;
// What a station does once every station is ready.
using StationWork = std::function<void(const StationReport &report)>;
// Makes a station's work on its own connection, before the start (so it is not timed).
// An empty work counts as a station that could not be made.
using StationSetup = std::function<StationWork(int station, const QSqlDatabase &db)>;

struct StationsRun
{
    QStringList errors; // reported, raised (Error) or a connection that failed
    double seconds = 0; // from the start to the last station's end
};

inline StationsRun RunStations(const ServerAddress &address, int count, const StationSetup &setup)
{
    StationsRun result;
    QMutex lock;
    const StationReport report = [&](const QString &error) {
        QMutexLocker locker(&lock);
        result.errors << error;
    };
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int s = 0; s < count; ++s) {
        threads.emplace_back(QThread::create([&, s] {
            const QString name = QStringLiteral("bilu_station_%1_%2").arg(s).arg(quintptr(QThread::currentThreadId()));
            {
                QString error;
                StationWork work;
                try {
                    if (openServerConnection(name, address, &error))
                        work = setup(s, QSqlDatabase::database(name, false));
                } catch (const Error &e) {
                    error = e.message();
                }
                ++ready;
                if (!work) {
                    report(error);
                } else {
                    while (!go)
                        QThread::yieldCurrentThread();
                    try {
                        work(report);
                    } catch (const Error &e) {
                        report(e.message());
                    }
                    // The work may hold the connection: let it go before the close.
                    work = {};
                }
                QSqlDatabase::database(name, false).close();
            }
            QSqlDatabase::removeDatabase(name);
        }));
        threads.back()->start();
    }
    while (ready < count)
        QThread::yieldCurrentThread();
    QElapsedTimer timer;
    timer.start();
    go = true;
    for (auto &t : threads)
        t->wait();
    result.seconds = timer.nsecsElapsed() / 1e9;
    return result;
}

} // namespace bilu::test
