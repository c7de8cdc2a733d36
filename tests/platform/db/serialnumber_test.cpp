/*
 * Exercises serial-number generation, the database's own date and the lock keys used for duplicate
 * checks, once per database engine. Before each test, SetUp creates an empty table r with a single
 * text column BLBH. The next helper asks NextSerialNumber for the following number of a prefix in
 * that column, using the dialect of the engine the test runs on. The DuplicateCheckLock test needs
 * no database and runs only once.
 */
#include "engine_fixture.h"

#include "core/error.h"
#include "platform/db/serialnumber.h"
#include "platform/db/sql.h"

#include <QDate>
#include <QSet>

using namespace bilu;

class SerialNumber : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A fresh table for each test, so the serials that count are the ones this test inserts.
        execSql(db(), QStringLiteral("CREATE TABLE r (BLBH VARCHAR(40))"));
    }
    QString next(const QString &prefix, int width)
    {
        // The engine comes from the test parameter, so the SQL that searches the column is each
        // engine's own.
        return NextSerialNumber(db(), Dialect(GetParam()), QStringLiteral("r"), QStringLiteral("BLBH"), prefix, width);
    }
};
BILU_BOTH_ENGINES(SerialNumber);

TEST_P(SerialNumber, OneMoreThanTheHighestSerialOfTheSeries)
{
    struct Case
    {
        QStringList stored;
        QString expected;
    };
    // Worked cases for prefix L10020240305 and width 3. An empty table starts at 001. With 001 and
    // 009 stored the result is 009 + 1 = 010. The four-digit tail 0011 has the value 11, so the
    // next serial is 012. The last case stores only rows of another day, with a letter in the
    // tail, of another series, or with an underscore, so it starts at 001 again.
    const QList<Case> cases = {
        {{}, QStringLiteral("L10020240305001")},
        {{QStringLiteral("L10020240305001"), QStringLiteral("L10020240305009")}, QStringLiteral("L10020240305010")},
        // Other widths count by their value; other series, other days and odd tails do not count.
        {{QStringLiteral("L100202403050011")}, QStringLiteral("L10020240305012")},
        {{QStringLiteral("L10020240306555"), QStringLiteral("L1002024030599x"), QStringLiteral("L2002024030577"),
          QStringLiteral("L100_20240305999")},
         QStringLiteral("L10020240305001")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.join(u' ').toStdString());
        // Clears the rows of the previous case, so each expectation sees only its own stored list.
        execSql(db(), QStringLiteral("DELETE FROM r"));
        for (const QString &number : c.stored)
            execSql(db(), QStringLiteral("INSERT INTO r (BLBH) VALUES (?)"), {number});
        EXPECT_EQ(next(QStringLiteral("L10020240305"), 3), c.expected);
    }
    // 999 is the highest value that fits in three digits, so the next number would need four
    // digits and the call throws Error.
    execSql(db(), QStringLiteral("INSERT INTO r (BLBH) VALUES ('L10020240305999')"));
    EXPECT_THROW(next(QStringLiteral("L10020240305"), 3), Error);
}

TEST_P(SerialNumber, TodayIsTheDatabasesDate)
{
    // The server's date as yyyyMMdd must agree with the client clock's date, so the test assumes
    // both are on the same day.
    EXPECT_EQ(DatabaseToday(db(), Dialect(GetParam())), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
}

TEST(DuplicateCheckLock, ValuesTheDatabasesMayCallEqualShareTheirLock)
{
    const auto lock = [](const char *value) {
        return DuplicateCheckLock(QStringLiteral("RYXX"), QStringLiteral("thdx_sfzm"), QString::fromUtf8(value));
    };
    // The lock key starts with table.column#, followed by a part made from the value.
    EXPECT_TRUE(lock("11010519800101001x").startsWith(QStringLiteral("RYXX.thdx_sfzm#")));
    // Changing the letter case or adding blanks or tabs around the value must not change the lock.
    for (const char *same : {"11010519800101001X", " 11010519800101001x ", "11010519800101001x\t"})
        EXPECT_EQ(lock(same), lock("11010519800101001x")) << same;
    // Accents and case are folded too, so Café and CAFE share a lock.
    EXPECT_EQ(lock("Café"), lock("CAFE"));
    // Other values spread over the locks rather than all queueing on one.
    QSet<QString> locks;
    // Thirty-two numbers that differ only in their last two digits (00 to 31) must give more than
    // 16 distinct lock keys.
    for (int i = 0; i < 32; ++i)
        locks << lock(QStringLiteral("1101051980010100%1").arg(i, 2, 10, QLatin1Char('0')).toUtf8().constData());
    EXPECT_GT(locks.size(), 16);
}
