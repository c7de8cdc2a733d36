/*
 * Runs real concurrent saves against a fresh MariaDB database prepared for the Network edition,
 * and checks the results with SQL. The parameterised test runs for five record kinds. It has eight
 * writers save at once and checks that no two records share a number, that the day's serials have
 * no gap, and that person rows appear only for kinds that have a person. The second test has eight
 * stations save records of the same ten new people. It checks that each person ends up with
 * exactly one row.
 */
#include "concurrent_saves.h"

#include "platform/db/sql.h"
#include "services/installation.h"

#include "support/mariadb.h"

#include <gtest/gtest.h>

using namespace bilu;

namespace {

// Pairs a kind's accessor function with how many records each writer saves. Inquiry runs 200 per
// writer, giving 1600 rows, and the others run 50, giving 400.
struct KindRun
{
    const KindDescription &(*kind)();
    int perWriter;
};

class EveryKind : public ::testing::TestWithParam<KindRun>
{
};

} // namespace

TEST_P(EveryKind, EightOfficersSavingAtOnceNeverShareANumber)
{
    const KindDescription &kind = GetParam().kind();
    const int total = 8 * GetParam().perWriter;
    test::TestDatabase server;
    PrepareDatabase(server.connection(), EditionKind::Network);

    const test::ConcurrentSaves run = test::RunConcurrentSaves(
        kind, {server.socket(), server.name(), test::TestDatabase::user(), QString()}, 8, GetParam().perWriter);
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(run.saved, total);

    const QSqlDatabase db = server.connection();
    // Substitutes the kind's table for %1 and reads the single result as an int.
    const auto value = [&](const char *sql) { return selectValue(db, QString::fromLatin1(sql).arg(kind.table)).toInt(); };
    EXPECT_EQ(value("SELECT COUNT(*) FROM %1"), total);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT BLBH) FROM %1"), total);
    // Each generated content, such as "问：W0D3201N00000？\n答：是。", is 21 characters long, so every
    // saved row passes this check.
    EXPECT_EQ(value("SELECT COUNT(*) FROM %1 WHERE LENGTH(THNR) > 20"), total);
    EXPECT_EQ(value("SELECT COUNT(*) FROM RYXX"), kind.hasPerson ? total : 0);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT RYBH) FROM RYXX"), kind.hasPerson ? total : 0);
    // The day's serials run from 1 without a gap: kind letters, department (4) and date (8).
    const int serialStart = int(kind.numberPrefix.network.size()) + 13;
    // The maximum serial equals the row count, and the numbers are all distinct. Together these
    // mean the serials are exactly 1 to total.
    EXPECT_EQ(selectValue(db, QStringLiteral("SELECT MAX(CAST(SUBSTR(BLBH, %1) AS SIGNED)) FROM %2").arg(serialStart).arg(kind.table))
                  .toInt(),
              total);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind,
                         ::testing::Values(KindRun{&InquiryKind, 200}, KindRun{&StatementKind, 50},
                                           KindRun{&InspectionKind, 50}, KindRun{&SurveyKind, 50},
                                           KindRun{&HearingKind, 50}),
                         [](const auto &info) { return info.param.kind().key.toStdString(); });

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
            // Each station gets its own store on its own connection. The store is held by a shared
            // pointer so the returned work keeps it alive.
            auto store = std::make_shared<RecordStore>(InquiryKind(), db, EditionKind::Network);
            return [&saved, store, s](const test::StationReport &report) {
                for (int i = 0; i < People; ++i) {
                    // Each station walks the same ten ID numbers from a different offset. For
                    // example, station 3 starts with the one ending in 0003, so stations race on
                    // every person.
                    const QString id = QStringLiteral("11010519800101%1").arg((i + s) % People, 4, 10, QLatin1Char('0'));
                    try {
                        store->save(test::NewRecordSnapshot(InquiryKind(), QStringLiteral("李四"), id, QStringLiteral("问：在吗？\n答：在。")),
                                    SaveContext{QStringLiteral("admin"), QStringLiteral("3201"), QString()});
                        ++saved;
                    } catch (const Error &e) {
                        // Errors are reported rather than thrown, so one failed save does not stop
                        // the station's other saves.
                        report(e.message());
                    }
                }
            };
        });
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(saved, Stations * People);

    const QSqlDatabase db = server.connection();
    EXPECT_EQ(selectValue(db, QStringLiteral("SELECT COUNT(*) FROM BLXX")).toInt(), Stations * People);
    // Eighty records but only ten person rows, each with a distinct ID number, shows that the race
    // never created a duplicate person.
    EXPECT_EQ(selectValue(db, QStringLiteral("SELECT COUNT(*) FROM RYXX")).toInt(), People);
    EXPECT_EQ(selectValue(db, QStringLiteral("SELECT COUNT(DISTINCT THDX_SFZM) FROM RYXX")).toInt(), People);
}
