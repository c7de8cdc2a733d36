// Eight stations adding persons and enterprises at once on one server: every number is
// drawn once, and two stations adding one ID number leave one person and one refusal.
#include "parties/partytables.h"
#include "parties/registertable.h"

#include "platform/db/connection.h"
#include "platform/db/sql.h"
#include "services/installation.h"

#include "support/mariadb.h"

#include <QMutex>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

using namespace bilu;

TEST(ConcurrentRegisters, EightStationsNeverShareANumberOrAnIdNumber)
{
    test::TestDatabase server;
    PrepareDatabase(server.connection(), EditionKind::Network);
    const ServerAddress address{server.socket(), server.name(), test::TestDatabase::user(), QString()};
    constexpr int Writers = 8;
    constexpr int PerWriter = 20;

    QMutex lock;
    QStringList errors;
    std::atomic<int> refusals{0};
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int w = 0; w < Writers; ++w) {
        threads.emplace_back(QThread::create([&, w] {
            const QString name = QStringLiteral("bilu_party_writer_%1").arg(w);
            {
                QString error;
                if (!openServerConnection(name, address, &error)) {
                    QMutexLocker locker(&lock);
                    errors << error;
                    ++ready;
                    return;
                }
                const QSqlDatabase db = QSqlDatabase::database(name, false);
                RegisterTable people(PersonTable(), db, EditionKind::Network);
                RegisterTable enterprises(EnterpriseTable(), db, EditionKind::Network);
                const RegisterUser user{QStringLiteral("u%1").arg(w), QStringLiteral("3201"), QString()};
                const auto person = [](const QString &id) {
                    return RowValues{{QStringLiteral("thdx_xm"), QStringLiteral("张三")}, {QStringLiteral("thdx_sfzm"), id}};
                };
                ++ready;
                while (!go)
                    QThread::yieldCurrentThread();
                try {
                    // Two stations add the same person at the same moment.
                    if (w < 2 && people.add(person(QStringLiteral("SAME")), QStringLiteral("SAME"), user).isEmpty())
                        ++refusals;
                    for (int i = 0; i < PerWriter; ++i) {
                        const QString id = QStringLiteral("W%1N%2").arg(w).arg(i);
                        people.add(person(id), id, user);
                        enterprises.add({{QStringLiteral("QYMC"), id}, {QStringLiteral("JGDM"), id}}, id, user);
                    }
                } catch (const Error &e) {
                    QMutexLocker locker(&lock);
                    errors << e.message();
                }
            }
            QSqlDatabase::removeDatabase(name);
        }));
        threads.back()->start();
    }
    while (ready < Writers)
        QThread::yieldCurrentThread();
    go = true;
    for (auto &t : threads)
        t->wait();

    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(refusals, 1);
    const QSqlDatabase db = server.connection();
    const auto value = [&](const char *sql) { return selectValue(db, QLatin1String(sql)).toInt(); };
    EXPECT_EQ(value("SELECT COUNT(*) FROM RYXX WHERE thdx_sfzm = 'SAME'"), 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM RYXX"), Writers * PerWriter + 1);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT RYBH) FROM RYXX"), Writers * PerWriter + 1);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT QYBH) FROM QYXX"), Writers * PerWriter);
    // The day's serials run from 1 without a gap: "3201", the date, six digits.
    EXPECT_EQ(value("SELECT MAX(CAST(SUBSTR(RYBH, 13) AS SIGNED)) FROM RYXX"), Writers * PerWriter + 1);
    EXPECT_EQ(value("SELECT MAX(CAST(SUBSTR(QYBH, 15) AS SIGNED)) FROM QYXX"), Writers * PerWriter);
    EXPECT_EQ(value("SELECT COUNT(*) FROM QYXX WHERE QYBH NOT LIKE 'QY3201%' OR LENGTH(QYBH) <> 20"), 0);
}
