/*
 * Supplies the fixed descriptions of the person and enterprise registers, and the session's
 * current user number, department number and AdminNo for RegisterTable's checks.
 */
#include "parties/partytables.h"

#include "services/session.h"

namespace bilu {

RegisterTable::Description PersonTable()
{
    return {QStringLiteral("RYXX"), QStringLiteral("RYBH"), QStringLiteral("thdx_sfzm"), QString(), QStringLiteral("人员")};
}

RegisterTable::Description EnterpriseTable()
{
    return {QStringLiteral("QYXX"), QStringLiteral("QYBH"), QStringLiteral("JGDM"), QStringLiteral("QY"),
            QStringLiteral("企业")};
}

RegisterUser CurrentRegisterUser()
{
    const SessionState &s = Session();
    return {s.CurrentUserNo, s.CurrentDeptNo, s.UnitInfo.AdminNo};
}

} // namespace bilu
