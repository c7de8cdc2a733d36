#pragma once

#include "parties/partytables.h"
#include "parties/registertable.h"

#include "app/screens.h"
#include "core/inifile.h"
#include "platform/db/serialnumber.h"
#include "platform/db/sql.h"

#include "support/officer_session.h"

#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace bilu::test {

// An officer's session with the program's screens registered.
class PartySession : public OfficerSession
{
public:
    explicit PartySession(EditionKind edition) : OfficerSession(edition) { RegisterProgramScreens(); }

    // Windows that closed themselves are freed before the connections close.
    ~PartySession() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    Edition editionObject() const { return Edition(edition()); }

    void logInAs(const QString &user) { Session().CurrentUserNo = user; }

    // The series a new person (or, with "QY", enterprise) of this session numbers in.
    QString series(const QString &networkPrefix = QString()) const
    {
        if (!network())
            return Session().UnitInfo.AdminNo;
        return networkPrefix + Session().CurrentDeptNo + DatabaseToday(db(), Edition(edition()).dialect());
    }

    int count(const QString &sql, const QVariantList &values = {}) const { return selectValue(db(), sql, values).toInt(); }
    QString value(const QString &sql, const QVariantList &values = {}) const
    {
        return selectValue(db(), sql, values).toString();
    }

    // The user's list file.
    IniFile lists() const { return IniFile(Edition(edition()).listFile()); }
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

} // namespace bilu::test

#define BILU_PARTIES_BOTH_EDITIONS(Suite)                                                                        \
    INSTANTIATE_TEST_SUITE_P(Editions, Suite,                                                                     \
                             ::testing::Values(bilu::EditionKind::Network, bilu::EditionKind::Standalone),        \
                             [](const auto &info) { return bilu::test::editionName(info).toStdString(); })
