#pragma once

// The databases a login meets: a fresh data root with the standalone database, and for
// the network edition a prepared server database that the shared connection reaches.
// Both hold the department "340100" (network: its BMXX row) for the accounts a test adds.

#include "core/password.h"
#include "services/connections.h"
#include "services/edition.h"
#include "services/session.h"

#include "platform/db/sql.h"

#include "support/clean_state.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>

class LoginWorld
{
public:
    explicit LoginWorld(bilu::EditionKind kind) : kind(kind)
    {
        QString error;
        QDir().mkpath(state.root.file(QStringLiteral("data")));
        if (!bilu::CreateLocalDatabase(&error))
            throw std::runtime_error(error.toStdString());
        if (kind == bilu::EditionKind::Network) {
            server.emplace();
            bilu::test::UseServer(*server);
            if (!bilu::GetServerConnection().isOpen())
                throw std::runtime_error("no server connection");
            exec(QStringLiteral("INSERT INTO BMXX (BMBH, DWMC, DWMC1, SJBMBH, SJBMMC, SJBMMC1, XWDD, XZQH, WSDW, DWJC, "
                                "WHJC, DWTT, SFYX) VALUES ('340100', 'XX区应急管理局', '执法大队', '100000', "
                                "'XX市应急管理局', '执法支队', 'XX区应急管理局询问室', '340100', 0, 'XX区应急局', "
                                "'X区应急', 'XX区应急管理局', 1)"));
        }
    }

    bilu::Edition edition() const { return bilu::Edition(kind); }
    bool network() const { return kind == bilu::EditionKind::Network; }

    // The test's own view of the database that holds the accounts.
    QSqlDatabase db() const { return network() ? server->connection() : bilu::GetLocalConnection(); }
    void exec(const QString &sql, const QVariantList &values = {}) const { bilu::execSql(db(), sql, values); }
    QString text(const QString &sql, const QVariantList &values = {}) const
    {
        return bilu::selectValue(db(), sql, values).toString();
    }

    // An account with its password stored as given (a hash unless a test wants otherwise).
    void addAccount(const QString &userNo, const QString &name, const QString &stored, int active = 1,
                    const QString &dept = QStringLiteral("340100")) const
    {
        exec(QStringLiteral("INSERT INTO YHXX (YHBH, YHMC, YHMM, SFYX, BMBH) VALUES (?, ?, ?, ?, ?)"),
             {userNo, name, stored, active, dept});
    }
    void addUser(const QString &userNo, const QString &name, const QString &password) const
    {
        addAccount(userNo, name, bilu::HashPassword(password));
    }

    const bilu::EditionKind kind;
    bilu::test::CleanState state;
    std::optional<bilu::test::TestDatabase> server;
};

inline std::string editionName(const ::testing::TestParamInfo<bilu::EditionKind> &info)
{
    return info.param == bilu::EditionKind::Network ? "Network" : "Standalone";
}
