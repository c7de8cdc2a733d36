/*
 * Exercises the SQL helpers against both database engines: binding of parameters, LIKE escaping,
 * dialect expressions, row-limit parsing, nested Transaction objects and the cached statements of
 * SqlStatements. SetUp creates table t with a text column v and an integer column n for each test.
 * count runs a COUNT over t with a condition the test writes itself, and dialect() gives the
 * Dialect for the engine under test. RowLimit needs no database and runs once.
 */
#include "engine_fixture.h"

#include "core/error.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"

#include <QDate>

using namespace bilu;

class Sql : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        execSql(db(), QStringLiteral("CREATE TABLE t (v VARCHAR(50), n INTEGER)"));
    }
    // The default condition 1=1 counts every row. The condition is pasted into the SQL text, so
    // only conditions written in the test go here.
    int count(const QString &where = QStringLiteral("1=1"))
    {
        return selectValue(db(), QStringLiteral("SELECT COUNT(*) FROM t WHERE ") + where).toInt();
    }
    Dialect dialect() const { return Dialect(GetParam()); }
};
BILU_BOTH_ENGINES(Sql);

TEST_P(Sql, ValuesAreBoundNeverSpliced)
{
    // The text would close the statement if it were pasted into the SQL. Reading it back unchanged
    // from row n = 1 shows it was sent as a bound value.
    const QString hostile = QStringLiteral("x'); DROP TABLE t; --");
    execSql(db(), QStringLiteral("INSERT INTO t (v, n) VALUES (?, ?)"), {hostile, 1});
    execSql(db(), QStringLiteral("INSERT INTO t (v, n) VALUES (?, ?)"), {QString(), 2});   // empty text
    execSql(db(), QStringLiteral("INSERT INTO t (v, n) VALUES (?, ?)"), {QVariant(), 3});  // SQL NULL
    EXPECT_EQ(selectValue(db(), QStringLiteral("SELECT v FROM t WHERE n = 1")).toString(), hostile);
    // QString() is stored as empty text, not as NULL, while QVariant() gives NULL, as the next
    // check shows.
    EXPECT_EQ(count(QStringLiteral("v = '' AND n = 2")), 1);
    EXPECT_EQ(count(QStringLiteral("v IS NULL")), 1);
    // A statement that fails, here on a missing table, throws DbError.
    EXPECT_THROW(execSql(db(), QStringLiteral("INSERT INTO nowhere VALUES (1)")), DbError);
}

TEST_P(Sql, LikePatternsMatchPercentAndUnderscoreLiterally)
{
    // Five rows: 100%, 1000, a_b, axb and a!b.
    for (const char *v : {"100%", "1000", "a_b", "axb", "a!b"})
        execSql(db(), QStringLiteral("INSERT INTO t (v) VALUES (?)"), {QString::fromLatin1(v)});
    auto matches = [&](const QString &pattern) {
        return selectValue(db(), QStringLiteral("SELECT COUNT(*) FROM t WHERE ") + dialect().like(QStringLiteral("v")),
                           {pattern})
            .toInt();
    };
    // The % is matched as itself: 0% matches 100% only and not 1000.
    EXPECT_EQ(matches(likeContains(QStringLiteral("0%"))), 1);
    // The _ is matched as itself, so a_b matches but axb does not.
    EXPECT_EQ(matches(likeContains(QStringLiteral("_"))), 1);
    // An ! in the search text is matched as itself and finds only a!b.
    EXPECT_EQ(matches(likeContains(QStringLiteral("!"))), 1);
    // The prefix a matches a_b, axb and a!b, which makes 3 rows.
    EXPECT_EQ(matches(likePrefix(QStringLiteral("a"))), 3);
    // An empty search text matches all 5 rows.
    EXPECT_EQ(matches(likeContains(QString())), 5);
}

TEST_P(Sql, DialectExpressions)
{
    const Dialect d = dialect();
    execSql(db(), QStringLiteral("INSERT INTO t (v, n) VALUES (?, 9)"), {QStringLiteral("笔录")});
    // concat joins the literal 'a' and the column value into a笔录, with the Chinese text kept
    // intact.
    EXPECT_EQ(selectValue(db(), QStringLiteral("SELECT ") + d.concat({QStringLiteral("'a'"), QStringLiteral("v")})
                                    + QStringLiteral(" FROM t WHERE n = 9"))
                  .toString(),
              QStringLiteral("a笔录"));
    // Empties the table before the limit check below fills it with five rows.
    execSql(db(), QStringLiteral("DELETE FROM t"));
    EXPECT_EQ(selectValue(db(), QStringLiteral("SELECT ") + d.todayCompact()).toString(),
              QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    for (int i = 0; i < 5; ++i)
        execSql(db(), QStringLiteral("INSERT INTO t (v) VALUES (?)"), {QString::number(i)});
    // limit(3) goes after ORDER BY and cuts five rows to three.
    EXPECT_EQ(selectRows(db(), QStringLiteral("SELECT v FROM t ORDER BY v") + d.limit(3)).size(), 3);
    execSql(db(), QStringLiteral("INSERT INTO t (v) VALUES ('A1'), ('')"));
    // The rows 0 to 4 count as digits. A1 has a letter and the empty string has no digits, so the
    // result is 5.
    EXPECT_EQ(count(d.isDigits(QStringLiteral("v"))), 5);
}

TEST(RowLimit, TypedLimitsAreValidatedIntegers)
{
    struct Case
    {
        const char *text;
        int expected; // -1: refused
    };
    // Empty or blank text gives the default 30, and blanks around a number are trimmed. Zero is
    // accepted. A sign, a decimal point, trailing text or letters are refused with Error.
    for (const Case &c : {Case{"", 30}, Case{"  ", 30}, Case{"10", 10}, Case{" 7 ", 7}, Case{"0", 0}, Case{"-1", -1},
                          Case{"1.5", -1}, Case{"10;DROP", -1}, Case{"+3", -1}, Case{"x", -1}}) {
        SCOPED_TRACE(c.text);
        if (c.expected < 0)
            EXPECT_THROW(parseRowLimit(QString::fromLatin1(c.text), 30), Error);
        else
            EXPECT_EQ(parseRowLimit(QString::fromLatin1(c.text), 30), c.expected);
    }
}

TEST_P(Sql, InnerTransactionRollsBackOnlyItsOwnWork)
{
    {
        Transaction outer(db());
        execSql(db(), QStringLiteral("INSERT INTO t (v) VALUES ('outer')"));
        {
            Transaction inner(db());
            // A second Transaction on the same connection, while the first is open, reports itself
            // as nested.
            EXPECT_TRUE(inner.isNested());
            execSql(db(), QStringLiteral("INSERT INTO t (v) VALUES ('inner')"));
            // destroyed without commit: its insert is undone
        }
        {
            // A committed nested transaction keeps its insert inside the outer one.
            Transaction kept(db());
            execSql(db(), QStringLiteral("INSERT INTO t (v) VALUES ('kept')"));
            kept.commit();
        }
        outer.commit();
    }
    // outer and kept remain, which makes 2 rows.
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(count(QStringLiteral("v = 'inner'")), 0);
    // Once the outermost transaction ends, no transaction is left open on the connection.
    EXPECT_FALSE(Transaction::isActive(db()));

    {
        Transaction outer(db());
        Transaction inner(db());
        execSql(db(), QStringLiteral("INSERT INTO t (v) VALUES ('gone')"));
        // Committing the inner transaction does not save its insert once the outer one rolls back.
        inner.commit();
        outer.rollback();
    }
    EXPECT_EQ(count(QStringLiteral("v = 'gone'")), 0);
    EXPECT_FALSE(Transaction::isActive(db()));
}

TEST_P(Sql, PreparedStatementsRunAgainWithNewValues)
{
    // SqlStatements runs the same SQL text again with new bound values; the test name calls these
    // prepared statements.
    SqlStatements sql(db());
    const QString insert = QStringLiteral("INSERT INTO t (v, n) VALUES (?, ?)");
    for (int n = 1; n <= 3; ++n)
        sql.exec(insert, {QStringLiteral("it's %1").arg(n), n});
    // QString() is bound as empty text, which the count of v = '' confirms.
    sql.exec(insert, {QString(), 4});
    EXPECT_EQ(sql.selectValue(QStringLiteral("SELECT v FROM t WHERE n = ?"), {2}).toString(), QStringLiteral("it's 2"));
    EXPECT_EQ(sql.selectValue(QStringLiteral("SELECT v FROM t WHERE n = ?"), {3}).toString(), QStringLiteral("it's 3"));
    EXPECT_EQ(count(QStringLiteral("v = ''")), 1);
    // Rows n = 3 and n = 4 match n > 2 and become 13 and 14, so execCount reports 2 affected rows.
    EXPECT_EQ(sql.execCount(QStringLiteral("UPDATE t SET n = n + 10 WHERE n > ?"), {2}), 2);
    // No matching row gives an empty optional, not an exception.
    EXPECT_FALSE(sql.selectRow(QStringLiteral("SELECT * FROM t WHERE n = ?"), {99}).has_value());

    // A failing statement is prepared again next time.
    const QString other = QStringLiteral("SELECT COUNT(*) FROM t2 WHERE n = ?");
    execSql(db(), QStringLiteral("CREATE TABLE t2 (n INTEGER)"));
    // The first run on t2 succeeds and finds no row.
    EXPECT_EQ(sql.selectValue(other, {1}).toInt(), 0);
    execSql(db(), QStringLiteral("DROP TABLE t2"));
    // With t2 dropped, the same SQL text throws DbError.
    EXPECT_THROW(sql.selectValue(other, {1}), DbError);
    execSql(db(), QStringLiteral("CREATE TABLE t2 (n INTEGER)"));
    execSql(db(), QStringLiteral("INSERT INTO t2 (n) VALUES (1)"));
    // After t2 is created again, the same text works again and sees the new row.
    EXPECT_EQ(sql.selectValue(other, {1}).toInt(), 1);

    const Dialect d = dialect();
    // greatest picks the larger of 3 and the bound 7.
    EXPECT_EQ(selectValue(db(), QStringLiteral("SELECT ") + d.greatest(QStringLiteral("3"), QStringLiteral("?")), {7}).toInt(), 7);
    // insertIgnoreInto supplies the statement's opening up to the table name. t2 has no unique
    // key, so the row is added next to the 1 already there.
    execSql(db(), d.insertIgnoreInto() + QStringLiteral("t2 (n) VALUES (2)"));
    EXPECT_EQ(selectValue(db(), QStringLiteral("SELECT COUNT(*) FROM t2")).toInt(), 2);
    execSql(db(), QStringLiteral("INSERT INTO t (v, n) VALUES ('11010519491231002X', 50)"));
    // equalsNoCase matches a stored upper-case X against a lower-case x in the bound value.
    EXPECT_EQ(selectValue(db(), QStringLiteral("SELECT n FROM t WHERE ") + d.equalsNoCase(QStringLiteral("v")),
                          {QStringLiteral("11010519491231002x")})
                  .toInt(),
              50);
}
