#include "concurrent_saves.h"

#include "platform/db/sql.h"
#include "services/installation.h"

#include "support/mariadb.h"

#include <gtest/gtest.h>

using namespace bilu;

TEST(ConcurrentSaves, EightOfficersSavingAtOnceNeverShareANumber)
{
    test::TestDatabase server;
    PrepareDatabase(server.connection(), EditionKind::Network);

    const test::ConcurrentSaves run =
        test::RunConcurrentSaves({server.socket(), server.name(), test::TestDatabase::user(), QString()}, 8, 200);
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(run.saved, 1600);

    const QSqlDatabase db = server.connection();
    const auto value = [&](const char *sql) { return selectValue(db, QLatin1String(sql)).toInt(); };
    EXPECT_EQ(value("SELECT COUNT(*) FROM BLXX"), 1600);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT BLBH) FROM BLXX"), 1600);
    EXPECT_EQ(value("SELECT COUNT(*) FROM BLXX WHERE LENGTH(THNR) > 20"), 1600);
    EXPECT_EQ(value("SELECT COUNT(*) FROM RYXX"), 1600);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT RYBH) FROM RYXX"), 1600);
    // The day's serials run from 1 without a gap.
    EXPECT_EQ(selectValue(db, QStringLiteral("SELECT MAX(CAST(SUBSTR(BLBH, 13) AS SIGNED)) FROM BLXX")).toInt(), 1600);
}

TEST(ConcurrentSaves, OnePersonRowWhenStationsSaveTheSameNewPersonAtOnce)
{
    test::TestDatabase server;
    PrepareDatabase(server.connection(), EditionKind::Network);

    // Every station saves records of the same ten new interviewees, in its own order.
    constexpr int Stations = 8;
    constexpr int People = 10;
    std::atomic<int> saved{0};
    const test::StationsRun run = test::RunStations(
        {server.socket(), server.name(), test::TestDatabase::user(), QString()}, Stations,
        [&](int s, const QSqlDatabase &db) -> test::StationWork {
            auto store = std::make_shared<RecordStore>(InquiryKind(), db, EditionKind::Network);
            return [&saved, store, s](const test::StationReport &report) {
                for (int i = 0; i < People; ++i) {
                    const QString id = QStringLiteral("11010519800101%1").arg((i + s) % People, 4, 10, QLatin1Char('0'));
                    try {
                        store->save(test::InquirySnapshot(QStringLiteral("李四"), id, QStringLiteral("问：在吗？\n答：在。")),
                                    SaveContext{QStringLiteral("admin"), QStringLiteral("3201"), QString()});
                        ++saved;
                    } catch (const Error &e) {
                        report(e.message());
                    }
                }
            };
        });
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(saved, Stations * People);

    const QSqlDatabase db = server.connection();
    EXPECT_EQ(selectValue(db, QStringLiteral("SELECT COUNT(*) FROM BLXX")).toInt(), Stations * People);
    EXPECT_EQ(selectValue(db, QStringLiteral("SELECT COUNT(*) FROM RYXX")).toInt(), People);
    EXPECT_EQ(selectValue(db, QStringLiteral("SELECT COUNT(DISTINCT THDX_SFZM) FROM RYXX")).toInt(), People);
}
