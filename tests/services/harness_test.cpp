// The test harness itself: a database of a test's own on the suite's MariaDB server.
#include "support/mariadb.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

TEST(Harness, TestDatabaseIsPrivateAndUtf8)
{
    bilu::test::TestDatabase db;
    QSqlQuery q(db.connection());
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE t (v VARCHAR(20))")));
    ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO t VALUES (?)")));
    q.addBindValue(QStringLiteral("笔录\U00020BB7"));
    ASSERT_TRUE(q.exec());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT v FROM t")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("笔录\U00020BB7"));
}
