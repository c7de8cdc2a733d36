#pragma once

#include "app/datasetup.h"
#include "core/clock.h"
#include "services/connections.h"
#include "services/edition.h"
#include "services/installation.h"
#include "services/session.h"

#include "support/clean_state.h"

#include <gtest/gtest.h>

#include <memory>

namespace bilu::test {

// A logged-in officer of either edition for one test: a set-up data root (the user
// folder "local" with the shipped lists), the edition's database (a database of its own on
// the suite's MariaDB, or the local SQLite file), a fixed clock and scripted message boxes.
// Only for test programs that link the application.
class OfficerSession
{
public:
    static QDateTime now() { return QDateTime(QDate(2024, 5, 6), QTime(9, 30, 15)); }

    explicit OfficerSession(EditionKind edition) : m_edition(edition)
    {
        setClock([] { return now(); });
        QString error;
        const bool prepared = PrepareDataRoot(&error);
        EXPECT_TRUE(prepared) << error.toStdString();
        SessionState &s = Session();
        s.CurrentUserNo = QStringLiteral("admin");
        s.UserFolder = QStringLiteral("local");
        s.UnitInfo.AskAddress = QStringLiteral("XX市应急管理局询问室");
        s.UnitInfo.AdminNo = QStringLiteral("320100");
        ApplyDefaults(s.UserParams);
        if (edition == EditionKind::Network) {
            m_server = std::make_unique<TestDatabase>();
            UseServer(*m_server);
            s.LoginType = QStringLiteral("1");
            s.CurrentDeptNo = QStringLiteral("3201");
        } else {
            s.LoginType = QStringLiteral("0");
            s.CurrentDeptNo = StandaloneDepartmentNo();
        }
        EXPECT_TRUE(db().isOpen());
    }
    OfficerSession(const OfficerSession &) = delete;
    OfficerSession &operator=(const OfficerSession &) = delete;

    ~OfficerSession()
    {
        CloseConnections();
        setClock({});
    }

    EditionKind edition() const { return m_edition; }
    bool network() const { return m_edition == EditionKind::Network; }
    QSqlDatabase db() const { return Edition(m_edition).connection(); }
    const TestDatabase *server() const { return m_server.get(); }

    CleanState state;

private:
    EditionKind m_edition;
    std::unique_ptr<TestDatabase> m_server;
};

inline QString editionName(EditionKind edition)
{
    return edition == EditionKind::Network ? QStringLiteral("Network") : QStringLiteral("Standalone");
}

inline QString editionName(const ::testing::TestParamInfo<EditionKind> &info)
{
    return editionName(info.param);
}

} // namespace bilu::test
