/*
 * Checks, stores and tries the values of the connection settings form. FirstMissingValue walks the
 * required fields in form order. StoreConnectionValues checks the address first, then enciphers
 * each value into the program INI file and saves once. The two Try functions open a throwaway
 * connection under one fixed name and remove it again whatever the outcome.
 */
#include "tools/connectionsettings.h"

#include "core/inifile.h"
#include "core/stringcipher.h"
#include "platform/db/connection.h"
#include "services/connections.h"
#include "services/systeminfo.h"

#include <QSqlDatabase>

#include <functional>

namespace bilu {
namespace {

// One name for both checks; each try removes it afterwards, so it never stays beside the program's
// own connections.
const QString CheckConnection = QStringLiteral("bilu_settings_check");

bool tryConnection(const std::function<bool(QString *)> &open, QString *error)
{
    const bool ok = open(error);
    // database(name, false) only looks the connection up without opening it; it is closed and
    // removed whether the open succeeded or not.
    QSqlDatabase::database(CheckConnection, false).close();
    QSqlDatabase::removeDatabase(CheckConnection);
    return ok;
}

} // namespace

ConnectionValues CurrentConnectionValues()
{
    const TSystemInfo &info = SystemInfo();
    // TLS counts as on only when the stored setting is exactly "1".
    return {info.ServerIP, info.DBName, info.DBUser, info.DBUserPass, info.DBPassword,
            info.ServerTLS == QLatin1String("1"), info.ServerCAFile};
}

std::optional<MissingValue> FirstMissingValue(const ConnectionValues &values)
{
    const QList<std::pair<MissingValue, QString>> required = {
        {{ConnectionField::DBName, QStringLiteral("数据库名")}, values.DBName},
        {{ConnectionField::DBUser, QStringLiteral("数据库登录用户名")}, values.DBUser},
        {{ConnectionField::DBUserPass, QStringLiteral("数据库登录密码")}, values.DBUserPass},
        {{ConnectionField::DBPassword, QStringLiteral("本地数据库登录密码")}, values.DBPassword},
    };
    // The first empty value wins: with both name and user blank, only 数据库名 is reported. Trimming
    // makes "   " count as empty.
    for (const auto &[missing, value] : required) {
        if (value.trimmed().isEmpty())
            return missing;
    }
    return std::nullopt;
}

bool IsServerAddress(const QString &address, QString *error)
{
    return ParseServerAddress(address, error).has_value();
}

bool StoreConnectionValues(const ConnectionValues &values, QString *error)
{
    // The address is checked before the file is touched, so a bad address writes nothing.
    if (!IsServerAddress(values.ServerIP, error))
        return false;
    IniFile ini(ProgramIniFile());
    const QString key = fixedCipherKey();
    const QString server = QStringLiteral("ServerParams");
    const auto store = [&](const QString &section, const QString &name, const QString &value) {
        ini.setValue(section, name, EncryptString(value, key));
    };
    store(server, QStringLiteral("ServerIP"), values.ServerIP);
    store(server, QStringLiteral("DBName"), values.DBName);
    store(server, QStringLiteral("DBUser"), values.DBUser);
    store(server, QStringLiteral("DBUserPass"), values.DBUserPass);
    // Stored as "1" or "0", matching the "1" test in CurrentConnectionValues.
    store(server, QStringLiteral("TLS"), values.tls ? QStringLiteral("1") : QStringLiteral("0"));
    store(server, QStringLiteral("CAFile"), values.caFile);
    store(QStringLiteral("LocalParams"), QStringLiteral("DBPassword"), values.DBPassword);
    // The single save writes every value set above; on failure the reason names the INI path.
    if (ini.save())
        return true;
    if (error)
        *error = QStringLiteral("无法写入文件 %1").arg(ini.path());
    return false;
}

bool TryServerConnection(const ConnectionValues &values, QString *error)
{
    const ServerAddress address{values.ServerIP, values.DBName, values.DBUser, values.DBUserPass, values.tls, values.caFile};
    return tryConnection([&address](QString *e) { return openServerConnection(CheckConnection, address, e); }, error);
}

bool TryLocalConnection(QString *error)
{
    // The typed local password plays no part; only the local database file is opened.
    return tryConnection([](QString *e) { return openFileConnection(CheckConnection, LocalDatabaseFile(), false, e); },
                         error);
}

} // namespace bilu
