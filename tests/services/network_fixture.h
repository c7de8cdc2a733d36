#pragma once

#include "services/connections.h"
#include "services/session.h"

#include "platform/db/sql.h"

#include "support/clean_state.h"

#include <QSqlDatabase>

#include <gtest/gtest.h>

// A clean process state and a prepared server database (schema and installation rows)
// that the shared server connection reaches; the session's user is set.
class NetworkFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bilu::test::UseServer(server);
        ASSERT_TRUE(bilu::GetServerConnection().isOpen());
        bilu::Session().CurrentUserNo = QStringLiteral("0101");
    }

    // A server whose administrator deleted the question and export templates the
    // installation shipped (they do not come back): a test's own rows are all there are.
    void removeShippedTemplates()
    {
        exec(QStringLiteral("DELETE FROM thmb WHERE YHBH = 'admin' AND MBBH LIKE 'XT%'"));
        exec(QStringLiteral("DELETE FROM dcmb WHERE YHBH = 'admin' AND MBBH LIKE 'XT%'"));
    }

    // Statements of the test itself, on the test database (not through the shared
    // connection, which the code under test may close).
    void exec(const QString &sql, const QVariantList &values = {}) { bilu::execSql(server.connection(), sql, values); }
    QString text(const QString &sql, const QVariantList &values = {})
    {
        return bilu::selectValue(server.connection(), sql, values).toString();
    }
    int count(const QString &sql, const QVariantList &values = {})
    {
        return bilu::selectValue(server.connection(), sql, values).toInt();
    }

    bilu::test::CleanState state;
    bilu::test::TestDatabase server;
};
