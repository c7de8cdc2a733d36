/*
 * Gives each parameterised test a fresh, empty database on either engine. For MariaDb, SetUp takes
 * the connection of a new TestDatabase. For Sqlite, it opens a file connection named engine_test
 * in a temporary directory. TearDown undoes only what SetUp made for that engine.
 * BILU_BOTH_ENGINES runs a suite once per engine, naming each run with engineName.
 */
#pragma once

#include "platform/db/connection.h"

#include "support/mariadb.h"

#include <QSqlDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A fresh, empty database of either engine for one test.
class EngineTest : public ::testing::TestWithParam<bilu::Engine>
{
protected:
    void SetUp() override
    {
        if (GetParam() == bilu::Engine::MariaDb) {
            m_server = std::make_unique<bilu::test::TestDatabase>();
            m_db = m_server->connection();
        } else {
            QString error;
            ASSERT_TRUE(bilu::openFileConnection(QStringLiteral("engine_test"), m_dir.filePath(QStringLiteral("t.db")), true, &error))
                << error.toStdString();
            m_db = QSqlDatabase::database(QStringLiteral("engine_test"), false);
        }
    }
    void TearDown() override
    {
        // The held handle is cleared first, because Qt warns that a connection is still in use
        // when removeDatabase runs while a QSqlDatabase copy of it lives.
        m_db = QSqlDatabase();
        if (GetParam() == bilu::Engine::Sqlite) {
            QSqlDatabase::database(QStringLiteral("engine_test"), false).close();
            QSqlDatabase::removeDatabase(QStringLiteral("engine_test"));
        }
        // For Sqlite m_server was never set, so this reset does nothing there.
        m_server.reset();
    }
    QSqlDatabase db() const { return m_db; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<bilu::test::TestDatabase> m_server;
    QSqlDatabase m_db;
};

inline std::string engineName(const ::testing::TestParamInfo<bilu::Engine> &info)
{
    return info.param == bilu::Engine::MariaDb ? "MariaDb" : "Sqlite";
}

#define BILU_BOTH_ENGINES(Suite) \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(bilu::Engine::MariaDb, bilu::Engine::Sqlite), engineName)
