/*
 * Checks LoadSystemInfo against a clean data root. Built-in defaults apply when bilu.ini is
 * absent, and enciphered server values are decoded with fixedCipherKey. Section and key names are
 * matched regardless of case, and a corrupt value falls back to its default with one message
 * naming it. A [Security] section replaces the cipher key and both passwords. The DataModule test
 * checks that constructing Tdm_share reads the [DYXX], [Data] and [Login] start-up keys into the
 * session and clears the current user.
 */
#include "core/aescipher.h"
#include "core/gbk.h"
#include "core/stringcipher.h"
#include "services/datamodule.h"
#include "services/session.h"
#include "services/systeminfo.h"

#include "support/clean_state.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace bilu;

namespace {

// Writes test files the way the program's own ini files are stored: GBK with CR LF line ends. For
// example, "a\nb" becomes "a\r\nb".
QByteArray ini(const QString &text)
{
    return Gbk::encode(text).replace("\n", "\r\n");
}

} // namespace

TEST(SystemInfo, WithoutAnIniFileTakesTheDefaultsAndWritesNothing)
{
    // Each test gets its own empty data root and message recorder, so no settings leak between
    // tests.
    test::CleanState state;
    LoadSystemInfo();
    const TSystemInfo &info = SystemInfo();
    EXPECT_EQ(info.IniFile, state.root.file(QStringLiteral("bilu.ini")));
    EXPECT_EQ(info.ServerIP, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(info.DBName, QStringLiteral("zovr"));
    EXPECT_EQ(info.DBUser, QStringLiteral("wezu"));
    EXPECT_EQ(info.DBUserPass, QStringLiteral("wezu"));
    EXPECT_EQ(info.DBPassword, QStringLiteral("kivo"));
    EXPECT_EQ(info.UserNo, QString()); // never the database password
    EXPECT_EQ(info.url, QString());
    EXPECT_EQ(info.UnitFullName, QString());
    EXPECT_EQ(info.UnitAbbrev, QString());
    EXPECT_EQ(info.InitialPassword, QStringLiteral("804317"));
    EXPECT_EQ(info.ExchangePassword, QStringLiteral("tovkal"));
    EXPECT_FALSE(info.CaptureTestSources);
    // Loading reads only; it does not create bilu.ini.
    EXPECT_FALSE(QFileInfo::exists(info.IniFile));
    EXPECT_TRUE(state.messages.shown().isEmpty());
}

TEST(SystemInfo, ReadsEncipheredKeysEmptyValuesAndTheUpdateSection)
{
    test::CleanState state;
    const QString host = EncryptString(QStringLiteral("db.example.cn"), fixedCipherKey());
    const QString name = EncryptString(QStringLiteral("执法库"), fixedCipherKey()).toLower();
    // The section and key names here are written in lower and upper case, unlike the corrupt-value
    // test, which shows that matching ignores case.
    state.root.writeBytes(QStringLiteral("bilu.ini"),
                          ini(QStringLiteral("[serverparams]\nServerIP=%1\nDBNAME=%2\nDBUser=\n"
                                             "[Login]\nUserNo=0101\n[updateURL]\nurl=http://update.example.cn\n"
                                             "[capture]\ntestsources=1\n")
                                  .arg(host, name)));
    LoadSystemInfo();
    const TSystemInfo &info = SystemInfo();
    EXPECT_EQ(info.ServerIP, QStringLiteral("db.example.cn"));
    EXPECT_EQ(info.DBName, QStringLiteral("执法库")); // lower-case hexadecimal reads too
    EXPECT_EQ(info.DBUser, QString());                // present but empty: empty, not the default
    EXPECT_EQ(info.DBUserPass, QStringLiteral("wezu")); // missing: the default
    EXPECT_EQ(info.UserNo, QStringLiteral("0101"));
    EXPECT_EQ(info.url, QStringLiteral("http://update.example.cn"));
    EXPECT_TRUE(info.CaptureTestSources);
}

TEST(SystemInfo, CorruptValueTakesItsDefaultAndIsNamed)
{
    test::CleanState state;
    state.root.writeBytes(QStringLiteral("bilu.ini"),
                          ini(QStringLiteral("[ServerParams]\nDBName=ZZ12\n[LocalParams]\nDBPassword=%1\n")
                                  .arg(EncryptString(QStringLiteral("local"), fixedCipherKey()))));
    LoadSystemInfo();
    EXPECT_EQ(SystemInfo().DBName, QStringLiteral("zovr"));
    EXPECT_EQ(SystemInfo().DBPassword, QStringLiteral("local"));
    ASSERT_EQ(state.messages.shown().size(), 1);
    // The message names the section and key of the bad value, so a user can find it in the file.
    EXPECT_TRUE(state.messages.lastText().contains(QStringLiteral("[ServerParams] DBName")));
}

TEST(SystemInfo, SecuritySectionReplacesTheBuiltInSecrets)
{
    test::CleanState state;
    // ServerIP is enciphered under otherkey, so it decodes to "srv" only when SettingsKey has
    // taken effect by the time the server keys are read.
    const QString keyed = EncryptString(QStringLiteral("srv"), QStringLiteral("otherkey"));
    state.root.writeBytes(QStringLiteral("bilu.ini"),
                          ini(QStringLiteral("[Security]\nSettingsKey=otherkey\nInitialPassword=246810\n"
                                             "ExchangePassword=swap\n[ServerParams]\nServerIP=%1\n")
                                  .arg(keyed)));
    LoadSystemInfo();
    EXPECT_EQ(fixedCipherKey(), QStringLiteral("otherkey"));
    EXPECT_EQ(SystemInfo().ServerIP, QStringLiteral("srv"));
    EXPECT_EQ(SystemInfo().InitialPassword, QStringLiteral("246810"));
    EXPECT_EQ(SystemInfo().ExchangePassword, QStringLiteral("swap"));
    // The exchange files are enciphered under the setting, not the built-in password.
    EXPECT_EQ(defaultExchangePassword(), QStringLiteral("swap"));
    const QByteArray plain("<BLXX/>");
    EXPECT_EQ(DecryptBytesAES(EncryptBytesAES(plain, defaultExchangePassword()), QStringLiteral("swap")), plain);
    // The output differs from what the built-in password gives, so files exchanged under the two
    // settings do not read each other.
    EXPECT_NE(EncryptBytesAES(plain, defaultExchangePassword()), EncryptBytesAES(plain, QStringLiteral("tovkal")));
}

TEST(DataModule, ReadsTheStartUpKeys)
{
    struct Case
    {
        const char *loginLine;
        const char *loginType;
    };
    // An absent or empty type reads as "0", and the upper-case TYPE key is still found.
    for (const Case &c : {Case{"", "0"}, Case{"type=\n", "0"}, Case{"type=1\n", "1"}, Case{"type=0\n", "0"},
                          Case{"TYPE=2\n", "2"}}) {
        SCOPED_TRACE(c.loginLine);
        test::CleanState state;
        state.root.writeBytes(QStringLiteral("bilu.ini"),
                              ini(QStringLiteral("[DYXX]\nprint_hg=0,40,80\nprint_fgf=~\n[Data]\nflfg=2024-03-01 08:00:00\n"
                                                 "[Login]\n")
                                  + QString::fromLatin1(c.loginLine)));
        // A left-over user number proves that the constructor clears it.
        Session().CurrentUserNo = QStringLiteral("left over");
        // Constructing the module is what reads bilu.ini into the session; there is no separate
        // call.
        Tdm_share module;
        const SessionState &s = Session();
        EXPECT_EQ(s.LoginType, QString::fromLatin1(c.loginType));
        EXPECT_EQ(s.PrintLayout.print_hg, QStringLiteral("0,40,80"));
        EXPECT_EQ(s.PrintLayout.print_fgf, QStringLiteral("~"));
        EXPECT_EQ(s.PrintLayout.print_yfh, QString()); // absent: empty until a loader runs
        EXPECT_EQ(s.LawStamp, QStringLiteral("2024-03-01 08:00:00"));
        EXPECT_EQ(s.UpdateFlag, QStringLiteral("0"));
        EXPECT_EQ(s.CurrentUserNo, QString());
    }
}
