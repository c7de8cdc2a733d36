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
