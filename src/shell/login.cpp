/*
 * Logs a user in against the edition's database and prepares the session. LoginUser checks the
 * typed fields, finds the valid account, verifies the password, and checks that the account number
 * is usable in this edition. It then fills Session and loads settings from the server (network) or
 * from the user's folder (standalone), writes a login log row, and makes the working folders. In
 * the network edition with SJSC "1", it also uploads offline records. Each refusal shows its own
 * message and returns its own LoginResult. RememberLogin and StoreLoginType write the [Login]
 * section of the program INI file.
 */
#include "shell/login.h"

#include "shell/offlineupload.h"

#include "core/dateformats.h"
#include "core/inifile.h"
#include "core/password.h"
#include "core/paths.h"
#include "core/stringcipher.h"
#include "services/localip.h"
#include "services/messages.h"
#include "services/session.h"
#include "services/shippedfiles.h"
#include "services/showmsg.h"
#include "services/systeminfo.h"
#include "services/usersettings.h"
#include "services/writers.h"

#include "platform/db/sql.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>

namespace bilu {
namespace {

// The valid account of that number; in the network edition joined with its department.
std::optional<QSqlRecord> findAccount(const Edition &edition, const QString &userNo)
{
    // The network query adds the department columns that fillUnitInfo reads. curdate is now()
    // there but today() in the standalone edition.
    const Dialect dialect = edition.dialect();
    if (edition.isNetwork()) {
        return selectRow(edition.connection(),
                         QStringLiteral("SELECT a.YHBH, a.YHMC, a.YHMM, a.BMBH, b.SJBMMC, b.SJBMMC1, b.WSDW, b.DWMC, "
                                        "b.DWMC1, b.DWJC, b.XWDD, b.XZQH, b.WHJC, b.DWTT, %1 AS curdate "
                                        "FROM YHXX a JOIN BMXX b ON a.BMBH = b.BMBH WHERE a.SFYX = 1 AND a.YHBH = ?")
                             .arg(dialect.now()),
                         {userNo});
    }
    return selectRow(edition.connection(),
                     QStringLiteral("SELECT YHBH, YHMC, YHMM, BMBH, %1 AS curdate FROM YHXX WHERE SFYX = 1 AND YHBH = ?")
                         .arg(dialect.today()),
                     {userNo});
}

// A stored legacy password is replaced by its hash once it has been accepted. A failure
// only leaves the legacy value for the next login.
void rewriteLegacyPassword(const Edition &edition, const QSqlRecord &account, const QString &password)
{
    try {
        // The WHERE also matches the old stored value, so a password changed in the meantime is
        // not overwritten.
        execSql(edition.connection(), QStringLiteral("UPDATE YHXX SET YHMM = ? WHERE YHBH = ? AND YHMM = ?"),
                {HashPassword(password), fieldText(account, QStringLiteral("YHBH")), fieldText(account, QStringLiteral("YHMM"))});
    } catch (const DbError &e) {
        // The failure is only logged; the login goes on.
        qWarning().noquote() << "stored password not rewritten:" << e.message();
    }
}

QString loginDateText(const QVariant &value)
{
    // curdate's type depends on the driver: a date-time or date is formatted, anything else is
    // taken as trimmed text.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(DateTimeFormat);
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(DateFormat);
    return value.toString().trimmed();
}

void fillUnitInfo(const QSqlRecord &row)
{
    UnitInfo &u = Session().UnitInfo;
    const auto text = [&row](const char *column) { return fieldText(row, QString::fromLatin1(column)).trimmed(); };
    u.SJBMMC = text("SJBMMC");
    u.SJBMMC1 = text("SJBMMC1");
    // Read as an integer, so a null or non-numeric value gives "0"; only "1" triggers the
    // substitution below.
    u.WSDW = QString::number(row.value(QStringLiteral("WSDW")).toInt());
    u.DWMC = text("DWMC");
    u.DWMC1 = text("DWMC1");
    u.UnitShortName = text("DWJC");
    u.AskAddress = text("XWDD");
    u.AdminNo = text("XZQH");
    u.FileShort = text("WHJC");
    u.FileUnit = text("DWTT");
    // A department that writes documents in its superior's name shows that name.
    if (u.WSDW == QLatin1String("1")) {
        u.DWMC = u.SJBMMC;
        u.DWMC1 = u.SJBMMC1;
    }
    // UnitName is set after the substitution, so it shows the superior's name when WSDW is "1".
    u.UnitName = u.DWMC;
}

void loadNetworkSettings()
{
    SessionState &s = Session();
    // On success, LoadUserSettings has already applied the defaults.
    if (LoadUserSettings(QString()))
        return;
    // The server's settings could not be read: work with the defaults in the user's own
    // folder rather than in the data root.
    ApplyDefaults(s.UserParams);
    ApplyDefaults(s.PrintLayout);
    // Same admin-to-"local" rule as LoadLocalSettings, but without checking that the folder
    // exists.
    s.UserFolder = s.CurrentUserNo == QLatin1String("admin") ? QStringLiteral("local") : s.CurrentUserNo;
    // Message 26 puts this text into its connection-failure format.
    ShowMsg(26, QStringLiteral("读取用户设置失败，本次登录使用默认设置"));
}

void loadStandaloneSettings()
{
    SessionState &s = Session();
    LoadLocalSettings(s.CurrentUserNo);
    // The export templates a newer version ships reach the officer's own folder, where the
    // inspection list alone looks; his own files are never replaced. A failure only leaves
    // them missing.
    InstallShippedFolder(QStringLiteral("local/导出模板"), UserFolderPath(QStringLiteral("导出模板")), false);
    // The edition label is stored enciphered with fixedCipherKey() under [Data] version. The
    // dwsz.ini written below is the one under the program folder, not the user's.
    WriteIniString(ProgramIniFile(), QStringLiteral("Data"), QStringLiteral("version"),
                   EncryptString(s.EditionLabel.trimmed(), fixedCipherKey()));
    s.UpdateFlag = QStringLiteral("1");
    s.StoredVersion = s.EditionLabel;
    WriteIniString(ProgramFolder() + QStringLiteral("sys/dwsz.ini"), QStringLiteral("UnitInfo"), QStringLiteral("update"),
                   QStringLiteral("1"));
}

void makeWorkingFolders()
{
    for (const QString &folder : {QStringLiteral("导出文件"), QStringLiteral("视频照片"), QStringLiteral("temp")})
        QDir().mkpath(UserFolderPath(folder)); // a folder that cannot be made shows up when it is used
}

} // namespace

LoginResult LoginUser(const Edition &edition, const QString &typedUserNo, const QString &typedPassword,
                      const ProgressText &progress)
{
    // The checks use the trimmed number, but the unknown-user message shows the typed text as
    // entered.
    const QString userNo = typedUserNo.trimmed();
    const QString password = typedPassword.trimmed();
    if (userNo.isEmpty()) {
        ShowMsg(1, QStringLiteral("用户编号"));
        return LoginResult::EmptyUserNo;
    }
    if (password.isEmpty()) {
        ShowMsg(1, QStringLiteral("用户密码"));
        return LoginResult::EmptyPassword;
    }

    std::optional<QSqlRecord> account;
    try {
        account = findAccount(edition, userNo);
    } catch (const DbError &e) {
        qWarning().noquote() << "login query failed:" << e.message();
        ShowNotice(QStringLiteral("意外错误,请确定数据库用户表存在!"), MsgIcon::Stop);
        return LoginResult::Failed;
    }
    if (!account) {
        ShowNotice(QStringLiteral("编号为") + typedUserNo + QStringLiteral("的用户不存在！"), MsgIcon::Stop);
        return LoginResult::UnknownUser;
    }
    // VerifyPassword can return Wrong, RightLegacy or another accepted result; only Wrong refuses
    // here.
    const PasswordCheck check = VerifyPassword(password, fieldText(*account, QStringLiteral("YHMM")));
    if (check == PasswordCheck::Wrong) {
        ShowNotice(QStringLiteral("密码不正确！"), MsgIcon::Stop);
        return LoginResult::WrongPassword;
    }
    const QString accountNo = fieldText(*account, QStringLiteral("YHBH")).trimmed();
    // Checked only after a correct password, so the usability message is never shown for a wrong
    // password.
    if (!IsUsableUserNo(accountNo, edition.kind())) {
        ShowNotice(UnusableUserNoText(accountNo) + QStringLiteral("，无法登录，请与系统管理员联系。"), MsgIcon::Stop);
        return LoginResult::UnusableUserNo;
    }
    // The legacy value is rewritten only after every check has passed.
    if (check == PasswordCheck::RightLegacy)
        rewriteLegacyPassword(edition, *account, password);

    try {
        SessionState &s = Session();
        // The session takes the account number stored in the database, not the typed text.
        s.CurrentUserNo = accountNo;
        s.CurrentUserName = fieldText(*account, QStringLiteral("YHMC")).trimmed();
        s.CurrentDeptNo = fieldText(*account, QStringLiteral("BMBH")).trimmed();
        if (edition.isNetwork())
            fillUnitInfo(*account);
        s.LoginDate = loginDateText(account->value(QStringLiteral("curdate")));
        s.LocalIP = GetLocalIP();
        // Cleared before the settings load so a previous login's layout title does not carry over.
        s.PrintLayout.blmc.clear();

        if (edition.isNetwork()) {
            loadNetworkSettings();
            // The result of the log write is ignored; a failed log does not stop the login.
            LogLoginServer();
        } else {
            loadStandaloneSettings();
            LogLoginLocal();
        }
        // Runs after the settings load, which decides UserFolder.
        makeWorkingFolders();
        if (edition.isNetwork() && s.UserParams.SJSC == QLatin1String("1"))
            UploadOfflineRecords(progress);
    } catch (const Error &e) {
        ShowMsg(26, e.message());
        return LoginResult::Failed;
    }
    return LoginResult::LoggedIn;
}

void RememberLogin(const QString &loginType, const QString &typedUserNo, bool rememberUserNo)
{
    StoreLoginType(loginType);
    // When the number is not remembered, an empty value is written, which LoadSystemInfo later
    // reads as an empty UserNo.
    WriteIniString(ProgramIniFile(), QStringLiteral("Login"), QStringLiteral("UserNo"),
                   rememberUserNo ? typedUserNo : QString());
}

bool StoreLoginType(const QString &loginType)
{
    // Returns the result of WriteIniString.
    return WriteIniString(ProgramIniFile(), QStringLiteral("Login"), QStringLiteral("type"), loginType);
}

} // namespace bilu
