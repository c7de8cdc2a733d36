#pragma once

#include "parties/partytables.h"
#include "parties/registertable.h"

#include "app/datasetup.h"
#include "app/screens.h"
#include "core/clock.h"
#include "core/inifile.h"
#include "platform/db/serialnumber.h"
#include "platform/db/sql.h"
#include "services/connections.h"
#include "services/edition.h"
#include "services/installation.h"
#include "services/session.h"

#include "support/clean_state.h"

#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace bilu::test {

// A logged-in officer of either edition: a set-up data root (user folder "local" with the
// shipped lists), the edition's database (a database of its own on the suite's MariaDB,
// or the local SQLite file), a fixed clock, scripted message boxes and the program's
// screens registered.
class PartySession
{
public:
    static QDateTime now() { return QDateTime(QDate(2024, 5, 6), QTime(9, 30, 15)); }

    explicit PartySession(EditionKind edition) : m_edition(edition)
    {
        setClock([] { return now(); });
        QString error;
        const bool prepared = PrepareDataRoot(&error);
        EXPECT_TRUE(prepared) << error.toStdString();
        SessionState &s = Session();
        s.CurrentUserNo = QStringLiteral("admin");
        s.UserFolder = QStringLiteral("local");
        s.UnitInfo.AdminNo = QStringLiteral("320100");
        s.UnitInfo.AskAddress = QStringLiteral("XX市应急管理局询问室");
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
        RegisterProgramScreens();
        EXPECT_TRUE(db().isOpen());
    }

    ~PartySession()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CloseConnections();
        setClock({});
    }

    EditionKind edition() const { return m_edition; }
    Edition editionObject() const { return Edition(m_edition); }
    bool network() const { return m_edition == EditionKind::Network; }
    QSqlDatabase db() const { return Edition(m_edition).connection(); }
    const TestDatabase *server() const { return m_server.get(); }

    void logInAs(const QString &user) { Session().CurrentUserNo = user; }

    // The series a new person (or, with "QY", enterprise) of this session numbers in.
    QString series(const QString &networkPrefix = QString()) const
    {
        if (!network())
            return Session().UnitInfo.AdminNo;
        return networkPrefix + Session().CurrentDeptNo + DatabaseToday(db(), Edition(m_edition).dialect());
    }

    int count(const QString &sql, const QVariantList &values = {}) const { return selectValue(db(), sql, values).toInt(); }
    QString value(const QString &sql, const QVariantList &values = {}) const
    {
        return selectValue(db(), sql, values).toString();
    }

    // The user's list file.
    IniFile lists() const { return IniFile(Edition(m_edition).listFile()); }

    CleanState state;

private:
    EditionKind m_edition;
    std::unique_ptr<TestDatabase> m_server;
};

// Runs `act` on the modal window that the next step opens, once its event loop runs:
// what a user does inside a modal picker or register.
template <class Window>
void WhenModal(std::function<void(Window *)> act)
{
    QTimer::singleShot(0, [act] {
        auto *window = qobject_cast<Window *>(QApplication::activeModalWidget());
        EXPECT_TRUE(window) << "no modal window of the expected class";
        if (window)
            act(window);
    });
}

// Double-clicks a grid row as the mouse does.
inline void doubleClickRow(QTableView *grid, int row)
{
    QModelIndex cell;
    for (int c = 0; c < grid->model()->columnCount() && !cell.isValid(); ++c) {
        if (!grid->isColumnHidden(c))
            cell = grid->model()->index(row, c);
    }
    const QPoint at = grid->visualRect(cell).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

inline QString editionName(const ::testing::TestParamInfo<EditionKind> &info)
{
    return info.param == EditionKind::Network ? QStringLiteral("Network") : QStringLiteral("Standalone");
}

} // namespace bilu::test

#define BILU_PARTIES_BOTH_EDITIONS(Suite)                                                                        \
    INSTANTIATE_TEST_SUITE_P(Editions, Suite,                                                                     \
                             ::testing::Values(bilu::EditionKind::Network, bilu::EditionKind::Standalone),        \
                             [](const auto &info) { return bilu::test::editionName(info).toStdString(); })
