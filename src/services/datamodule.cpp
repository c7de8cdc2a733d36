#include "services/datamodule.h"

#include "core/inifile.h"
#include "services/connections.h"
#include "services/session.h"
#include "services/systeminfo.h"

namespace bilu {

Tdm_share *dm_share = nullptr;

Tdm_share::Tdm_share(QObject *parent) : QObject(parent)
{
    DataModuleCreate();
}

void Tdm_share::DataModuleCreate()
{
    SessionState &s = Session();
    s.CurrentUserNo.clear();
    s.CurrentUserName.clear();
    s.CurrentDeptNo.clear();
    s.LocalIP.clear();
    s.ServerConnStr.clear();
    s.LocalConnStr.clear();
    s.UpdateFlag = QStringLiteral("0");

    // A missing file reads as empty: nothing here is an error, and no file is created.
    const IniFile ini(ProgramIniFile());
    for (const LineKey &k : lineKeys())
        s.PrintLayout.*k.member = ini.value(QStringLiteral("DYXX"), k.key, QString());
    s.LawStamp = ini.value(QStringLiteral("Data"), QStringLiteral("flfg"), QString());
    s.LoginType = ini.value(QStringLiteral("Login"), QStringLiteral("type"), QString());
    if (s.LoginType.isEmpty())
        s.LoginType = QStringLiteral("0");

    // The server connection is made on first use.
    CloseConnections();
}

} // namespace bilu
