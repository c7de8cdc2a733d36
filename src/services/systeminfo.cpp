/*
 * Reads the program INI file into one process-wide TSystemInfo and configures the cipher and
 * office layers from it. LoadSystemInfo fills a local struct and assigns it to g_info in one step,
 * so SystemInfo() keeps the previous values, or the member defaults before the first load, until
 * the read is complete. Enciphered values that cannot be decrypted fall back to their defaults and
 * are reported together in a single notice after the assignment.
 */
#include "services/systeminfo.h"

#include "core/aescipher.h"
#include "core/inifile.h"
#include "core/paths.h"
#include "core/stringcipher.h"
#include "platform/office/libreoffice.h"
#include "services/showmsg.h"

namespace bilu {

namespace {
TSystemInfo g_info;
}

TSystemInfo &SystemInfo()
{
    return g_info;
}

QString ProgramIniFile()
{
    return ProgramFolder() + QStringLiteral("bilu.ini");
}

void LoadSystemInfo()
{
    TSystemInfo info;
    info.IniFile = ProgramIniFile();
    const IniFile ini(info.IniFile);

    const QString security = QStringLiteral("Security");
    // The cipher keys are set before the enciphered reads below, which decrypt with
    // fixedCipherKey().
    setCipherKeys(ini.value(security, QStringLiteral("SettingsKey"), QString()),
                  ini.value(security, QStringLiteral("EmptyKey"), QString()));
    info.InitialPassword = ini.value(security, QStringLiteral("InitialPassword"), QStringLiteral("804317"));
    // The exchange files' cipher reads its password from the one place its callers use;
    // an empty setting keeps the built-in password, which peers share.
    setExchangePassword(ini.value(security, QStringLiteral("ExchangePassword"), QString()));
    // The struct records what defaultExchangePassword() gives after the setting is applied, not
    // the raw INI text.
    info.ExchangePassword = defaultExchangePassword();

    QStringList corrupt;
    // A missing key gives the default without decrypting. A CipherFormatError gives the default
    // and records the key as, for example, "[ServerParams] DBName". Any other exception passes
    // through.
    auto enciphered = [&](const QString &section, const QString &key, const QString &defaultValue) {
        const std::optional<QString> stored = ini.value(section, key);
        if (!stored)
            return defaultValue;
        try {
            return DecryptString(*stored, fixedCipherKey());
        } catch (const CipherFormatError &) {
            corrupt << QStringLiteral("[%1] %2").arg(section, key);
            return defaultValue;
        }
    };
    const QString server = QStringLiteral("ServerParams");
    const QString account = QStringLiteral("wezu");
    info.ServerIP = enciphered(server, QStringLiteral("ServerIP"), QStringLiteral("127.0.0.1"));
    info.DBName = enciphered(server, QStringLiteral("DBName"), QStringLiteral("zovr"));
    info.DBUser = enciphered(server, QStringLiteral("DBUser"), account);
    info.DBUserPass = enciphered(server, QStringLiteral("DBUserPass"), account);
    // Kept as text; the connection code treats "1" as TLS on.
    info.ServerTLS = enciphered(server, QStringLiteral("TLS"), QStringLiteral("0"));
    info.ServerCAFile = enciphered(server, QStringLiteral("CAFile"), QString());
    info.DBPassword = enciphered(QStringLiteral("LocalParams"), QStringLiteral("DBPassword"), QStringLiteral("kivo"));
    // The remembered user number; without one the login field stays empty (it must never
    // show the database password, which was once the same text).
    info.UserNo = ini.value(QStringLiteral("Login"), QStringLiteral("UserNo"), QString());
    info.url = ini.value(QStringLiteral("UpdateURL"), QStringLiteral("url"), QString());
    info.OfficeFlavour = ini.value(QStringLiteral("Office"), QStringLiteral("Flavour"), QString());
    info.OfficeProgram = ini.value(QStringLiteral("Office"), QStringLiteral("LibreOffice"), QString());
    office::libreOfficeSettings().program = info.OfficeProgram;
    // Only "1", after trimming, turns test sources on; "yes" or "2" leave them off.
    info.CaptureTestSources = ini.value(QStringLiteral("Capture"), QStringLiteral("TestSources"), QString()).trimmed() == QLatin1String("1");
    g_info = info;

    if (!corrupt.isEmpty()) {
        // Message 24 shows the text as it is; %1 is the INI path and %2 the damaged keys joined
        // with "、".
        ShowMsg(24, QStringLiteral("程序配置文件 %1 中 %2 的值已损坏，已改用默认值。")
                        .arg(info.IniFile, corrupt.join(QStringLiteral("、"))));
    }
}

} // namespace bilu
