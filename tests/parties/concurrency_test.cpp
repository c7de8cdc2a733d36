// Eight stations adding persons and enterprises at once on one server: every number is
// drawn once, and two stations adding one ID number leave one person and one refusal.
#include "parties/partytables.h"
#include "parties/registertable.h"

#include "platform/db/sql.h"
#include "services/installation.h"

#include "support/mariadb.h"
#include "support/stations.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace bilu;

TEST(ConcurrentRegisters, EightStationsNeverShareANumberOrAnIdNumber)
{
    test::TestDatabase server;
    PrepareDatabase(server.connection(), EditionKind::Network);
    // Every station connects to the same test server through its socket, with the test user.
    const ServerAddress address{server.socket(), server.name(), test::TestDatabase::user(), QString()};
    constexpr int Writers = 8;
    constexpr int PerWriter = 20;

    std::atomic<int> refusals{0};
    // RunStations calls this factory once per station with its own connection, then runs the
    // returned work.
    const test::StationsRun run = test::RunStations(address, Writers, [&](int w, const QSqlDatabase &db) -> test::StationWork {
        auto people = std::make_shared<RegisterTable>(PersonTable(), db, EditionKind::Network);
        auto enterprises = std::make_shared<RegisterTable>(EnterpriseTable(), db, EditionKind::Network);
        // The work lambda holds the shared tables, so they outlive the factory call.
        return [&refusals, w, people, enterprises](const test::StationReport &) {
            const RegisterUser user{QStringLiteral("u%1").arg(w), QStringLiteral("3201"), QString()};
            const auto person = [](const QString &id) {
                return RowValues{{QStringLiteral("thdx_xm"), QStringLiteral("张三")}, {QStringLiteral("thdx_sfzm"), id}};
            };
            // Two stations add the same person at the same moment.
            if (w < 2 && people->add(person(QStringLiteral("SAME")), QStringLiteral("SAME"), user).isEmpty())
                ++refusals;
            for (int i = 0; i < PerWriter; ++i) {
                // Each ID is unique per station and loop pass, for example W3N7.
                const QString id = QStringLiteral("W%1N%2").arg(w).arg(i);
                people->add(person(id), id, user);
                enterprises->add({{QStringLiteral("QYMC"), id}, {QStringLiteral("JGDM"), id}}, id, user);
            }
        };
    });

    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(refusals, 1);
    const QSqlDatabase db = server.connection();
    const auto value = [&](const char *sql) { return selectValue(db, QLatin1String(sql)).toInt(); };
    EXPECT_EQ(value("SELECT COUNT(*) FROM RYXX WHERE thdx_sfzm = 'SAME'"), 1);
    // 8 stations times 20 persons plus the one SAME person gives 161 rows, each with its own
    // number.
    EXPECT_EQ(value("SELECT COUNT(*) FROM RYXX"), Writers * PerWriter + 1);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT RYBH) FROM RYXX"), Writers * PerWriter + 1);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT QYBH) FROM QYXX"), Writers * PerWriter);
    // The day's serials run from 1 without a gap: "3201", the date, six digits.
    EXPECT_EQ(value("SELECT MAX(CAST(SUBSTR(RYBH, 13) AS SIGNED)) FROM RYXX"), Writers * PerWriter + 1);
    // QY3201 and the date fill fourteen characters. The serial starts at the fifteenth, and the
    // length check below holds it to six digits.
    EXPECT_EQ(value("SELECT MAX(CAST(SUBSTR(QYBH, 15) AS SIGNED)) FROM QYXX"), Writers * PerWriter);
    EXPECT_EQ(value("SELECT COUNT(*) FROM QYXX WHERE QYBH NOT LIKE 'QY3201%' OR LENGTH(QYBH) <> 20"), 0);
}
