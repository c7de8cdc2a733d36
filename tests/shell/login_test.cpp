// The login window against real databases: the standalone edition on its SQLite file,
// the network edition on the suite's MariaDB.
#include "login_world.h"

#include "shell/loginwindow.h"

#include "core/inifile.h"
#include "core/paths.h"
#include "core/stringcipher.h"
#include "services/shippedfiles.h"
#include "services/systeminfo.h"

#include <QCheckBox>
#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace bilu;

namespace {

// Every case runs once per edition. SetUp sets Session().LoginType to 1 for the network edition
// and 0 for standalone, which is the value later expected in the ini file's Login/type key.
class LoginTest : public ::testing::TestWithParam<EditionKind>
{
protected:
    void SetUp() override { Session().LoginType = world.network() ? QStringLiteral("1") : QStringLiteral("0"); }

    // Types into a fresh login window and presses the button.
    LoginResult attempt(const QString &userNo, const QString &password, bool remember = false)
    {
        // A fresh window for each attempt keeps text, check state, focus and dialog result from
        // carrying over. Resetting the unique_ptr destroys the previous window.
        window = std::make_unique<LoginWindow>();
        window->edtUserNo->setText(userNo);
        window->edtPass->setText(password);
        window->chkJZZH->setChecked(remember);
        window->btnLogin->click();
        // The click has already run the login by this point, so lastResult reports how this
        // attempt ended.
        return window->lastResult();
    }
    QString ini(const QString &section, const QString &key) const
    {
        // Reads the program's own ini file, where the login window stores the edition and any
        // remembered number.
        return ReadIniString(ProgramIniFile(), section, key);
    }
    QString root() const { return world.state.root.path(); }

    // Being a member, the world and its databases for the current edition are built in the
    // constructor, before SetUp runs.
    LoginWorld world{GetParam()};
    std::unique_ptr<LoginWindow> window;
};

} // namespace

TEST_P(LoginTest, RefusedAttemptsSayWhyAndStillRememberTheEdition)
{
    world.addUser(QStringLiteral("0101"), QStringLiteral("李明"), QStringLiteral("abc123"));
    // Stored with the active flag 0, so this account must behave as if it did not exist.
    world.addAccount(QStringLiteral("0102"), QStringLiteral("王芳"), HashPassword(QStringLiteral("abc123")), 0);
    // Active, but its department 999999 has no BMXX row; the world only inserts 340100.
    world.addAccount(QStringLiteral("0103"), QStringLiteral("赵强"), HashPassword(QStringLiteral("abc123")), 1,
                     QStringLiteral("999999"));
    // Both numbers exist as accounts with valid passwords but cannot serve as folder names.
    world.addUser(QStringLiteral("../x"), QStringLiteral("张三"), QStringLiteral("abc123"));
    world.addUser(QStringLiteral("local"), QStringLiteral("张四"), QStringLiteral("abc123"));

    struct Case
    {
        QString userNo;
        QString password;
        LoginResult result;
        QString message;
        bool focusPassword;
    };
    const QList<Case> cases = {
        {QStringLiteral("  "), QStringLiteral("abc123"), LoginResult::EmptyUserNo, QStringLiteral("用户编号不允许为空，请输入!"), false},
        {QStringLiteral("0101"), QStringLiteral(" "), LoginResult::EmptyPassword, QStringLiteral("用户密码不允许为空，请输入!"), true},
        {QStringLiteral(" 9999"), QStringLiteral("abc123"), LoginResult::UnknownUser, QStringLiteral("编号为 9999的用户不存在！"), false},
        // An inactive account does not exist.
        {QStringLiteral("0102"), QStringLiteral("abc123"), LoginResult::UnknownUser, QStringLiteral("编号为0102的用户不存在！"), false},
        {QStringLiteral(" 0101 "), QStringLiteral("abc124"), LoginResult::WrongPassword, QStringLiteral("密码不正确！"), true},
        {QStringLiteral("0101"), QStringLiteral("ABC123"), LoginResult::WrongPassword, QStringLiteral("密码不正确！"), true},
        // Quotes are data, not SQL.
        {QStringLiteral("0101' OR '1'='1"), QStringLiteral("x"), LoginResult::UnknownUser,
         QStringLiteral("编号为0101' OR '1'='1的用户不存在！"), false},
        // A user number that would name a folder outside the user's own.
        {QStringLiteral("../x"), QStringLiteral("abc123"), LoginResult::UnusableUserNo,
         QStringLiteral("用户编号“../x”不能用作文件夹名称，无法登录，请与系统管理员联系。"), false},
        {QStringLiteral("local"), QStringLiteral("abc123"), LoginResult::UnusableUserNo,
         QStringLiteral("用户编号“local”不能用作文件夹名称，无法登录，请与系统管理员联系。"), false},
    };
    // Copied so the cases that depend on the edition can be appended.
    QList<Case> all = cases;
    // A standalone number naming one of the program's own folders in the data root, as the
    // user form refuses to make it.
    if (!world.network()) {
        world.addUser(QStringLiteral("data"), QStringLiteral("张五"), QStringLiteral("abc123"));
        all.append({QStringLiteral("data"), QStringLiteral("abc123"), LoginResult::UnusableUserNo,
                    QStringLiteral("用户编号“data”不能用作文件夹名称，无法登录，请与系统管理员联系。"), false});
    }
    // Without its department row a network account does not exist; the standalone
    // edition keeps no departments.
    all.append({QStringLiteral("0103"), QStringLiteral("abc123"),
                world.network() ? LoginResult::UnknownUser : LoginResult::LoggedIn,
                world.network() ? QStringLiteral("编号为0103的用户不存在！") : QString(), false});

    for (const Case &c : std::as_const(all)) {
        SCOPED_TRACE(c.userNo.toStdString());
        world.state.messages.clear();
        // Remember is ticked only for numbers that start with a space and are not blank, so the
        // stored number must come back trimmed. For example, " 9999" is stored as "9999", while "
        // " is never remembered.
        const bool remember = c.userNo.startsWith(QLatin1Char(' ')) && !c.userNo.trimmed().isEmpty();
        EXPECT_EQ(attempt(c.userNo, c.password, remember), c.result);
        if (c.result == LoginResult::LoggedIn) {
            EXPECT_TRUE(world.state.messages.shown().isEmpty());
            continue;
        }
        // Each refusal shows exactly one message.
        ASSERT_EQ(world.state.messages.shown().size(), 1);
        const MessageRequest &shown = world.state.messages.shown().front();
        EXPECT_EQ(shown.text, c.message);
        EXPECT_EQ(shown.caption, QStringLiteral("提示"));
        // Empty fields get an information icon; every other refusal gets a stop icon.
        EXPECT_EQ(shown.icon, c.result == LoginResult::EmptyUserNo || c.result == LoginResult::EmptyPassword
                                  ? MsgIcon::Information
                                  : MsgIcon::Stop);
        // Focus returns to the field to correct: the password field for empty or wrong passwords,
        // the number field for everything else.
        EXPECT_EQ(window->focusWidget(), c.focusPassword ? window->edtPass : window->edtUserNo);
        // The dialog must not have been accepted after a refusal.
        EXPECT_NE(window->result(), QDialog::Accepted);
        // Every attempt stores the edition, and the number only when it is to be remembered.
        EXPECT_EQ(ini(QStringLiteral("Login"), QStringLiteral("type")), world.network() ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(ini(QStringLiteral("Login"), QStringLiteral("UserNo")), remember ? c.userNo.trimmed() : QString());
        // A refused attempt leaves the session without a current user.
        EXPECT_TRUE(Session().CurrentUserNo.isEmpty());
    }
    // The refused folder-name numbers did not lead to folders being created under the root.
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("x")));
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("data/导出文件")));
    // No refused attempt wrote to DLRZ. Only the standalone 0103 login, which succeeds, may have
    // logged.
    EXPECT_EQ(world.text(QStringLiteral("SELECT COUNT(*) FROM DLRZ WHERE YHBH <> '0103'")), QStringLiteral("0"));
}

TEST_P(LoginTest, ALoginFillsTheSessionLogsItAndMakesTheWorkingFolders)
{
    world.addUser(QStringLiteral("0101"), QStringLiteral("李明"), QStringLiteral("abc123"));
    // Spaces around both the number and the password are trimmed before checking, so these values
    // still log in.
    ASSERT_EQ(attempt(QStringLiteral(" 0101"), QStringLiteral(" abc123 "), true), LoginResult::LoggedIn);
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_TRUE(world.state.messages.shown().isEmpty()) << world.state.messages.texts().join(u'\n').toStdString();

    const SessionState &s = Session();
    EXPECT_EQ(s.CurrentUserNo, QStringLiteral("0101"));
    EXPECT_EQ(s.CurrentUserName, QStringLiteral("李明"));
    // The department comes from the account's BMBH, which addAccount defaults to 340100.
    EXPECT_EQ(s.CurrentDeptNo, QStringLiteral("340100"));
    EXPECT_EQ(s.LoginType, world.network() ? QStringLiteral("1") : QStringLiteral("0"));
    EXPECT_TRUE(s.LoginDate.startsWith(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))) << s.LoginDate.toStdString();
    // The network date carries hours and minutes (16 characters, yyyy-MM-dd HH:mm); the standalone
    // date carries the day only (10 characters).
    EXPECT_EQ(s.LoginDate.size(), world.network() ? 16 : 10);
    EXPECT_EQ(s.UserParams.fontName, QStringLiteral("宋体")); // settings loaded, defaults given
    EXPECT_EQ(ini(QStringLiteral("Login"), QStringLiteral("type")), s.LoginType);
    EXPECT_EQ(ini(QStringLiteral("Login"), QStringLiteral("UserNo")), QStringLiteral("0101"));

    // The network user works in his own folder, which the synchronisation makes; a
    // standalone user without one works in "local".
    const QString folder = world.network() ? QStringLiteral("0101") : QStringLiteral("local");
    EXPECT_EQ(s.UserFolder, folder);
    // Each working subfolder must exist as a directory under the user's folder.
    for (const char *sub : {"导出文件", "视频照片", "temp"})
        EXPECT_TRUE(QFileInfo(root() + folder + QLatin1Char('/') + QString::fromUtf8(sub)).isDir()) << sub;

    // Reads from the tested edition's own database, so the single DLRZ row is the one this login
    // wrote.
    const QSqlDatabase logDb = world.db();
    const auto log = selectRows(logDb, QStringLiteral("SELECT YHBH, YHMC, DLIP, dlrq FROM DLRZ"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(fieldText(log[0], QStringLiteral("YHBH")), QStringLiteral("0101"));
    EXPECT_EQ(fieldText(log[0], QStringLiteral("YHMC")), QStringLiteral("李明"));
    EXPECT_EQ(fieldText(log[0], QStringLiteral("DLIP")), s.LocalIP);
    EXPECT_FALSE(fieldText(log[0], QStringLiteral("dlrq")).isEmpty());

    if (world.network()) {
        EXPECT_EQ(s.EditionLabel, NetworkEditionLabel());
        // The network login leaves a ver.ini inside the user's folder.
        EXPECT_TRUE(QFileInfo::exists(root() + QStringLiteral("0101/ver.ini")));
    } else {
        // The standalone version keys.
        EXPECT_EQ(s.EditionLabel, StandaloneEditionLabel());
        // An UpdateFlag of 1 is mirrored in the update key of sys/dwsz.ini, checked below.
        EXPECT_EQ(s.UpdateFlag, QStringLiteral("1"));
        EXPECT_EQ(s.StoredVersion, StandaloneEditionLabel());
        // The stored version is kept encrypted with the fixed cipher key, and decrypting it must
        // give the edition label.
        EXPECT_EQ(DecryptString(ini(QStringLiteral("Data"), QStringLiteral("version")), fixedCipherKey()),
                  StandaloneEditionLabel());
        EXPECT_EQ(ReadIniString(root() + QStringLiteral("sys/dwsz.ini"), QStringLiteral("UnitInfo"), QStringLiteral("update")),
                  QStringLiteral("1"));
    }
}

TEST_P(LoginTest, ALegacyPasswordIsAcceptedOnceAndStoredAsAHash)
{
    // The password is stored in the older encrypted form rather than as a hash.
    world.addAccount(QStringLiteral("0101"), QStringLiteral("李明"), EncryptString(QStringLiteral("旧密码1"), fixedCipherKey()));
    EXPECT_EQ(attempt(QStringLiteral("0101"), QStringLiteral("旧密码2")), LoginResult::WrongPassword);
    // A wrong password leaves the legacy value untouched.
    EXPECT_FALSE(IsPasswordHash(world.text(QStringLiteral("SELECT YHMM FROM YHXX WHERE YHBH = '0101'"))));

    ASSERT_EQ(attempt(QStringLiteral("0101"), QStringLiteral("旧密码1")), LoginResult::LoggedIn);
    const QString stored = world.text(QStringLiteral("SELECT YHMM FROM YHXX WHERE YHBH = '0101'"));
    // After the right password, the stored value has been rewritten as a hash that verifies the
    // same password.
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_EQ(VerifyPassword(QStringLiteral("旧密码1"), stored), PasswordCheck::Right);
}

TEST_P(LoginTest, TheWindowOffersTheRememberedNumberAndFollowsTheStoredEdition)
{
    // The window reads the remembered number from SystemInfo when it is built, so the number is
    // set before each window is constructed.
    SystemInfo().UserNo = QStringLiteral("0101");
    LoginWindow remembered;
    EXPECT_EQ(remembered.edtUserNo->text(), QStringLiteral("0101"));
    EXPECT_TRUE(remembered.chkJZZH->isChecked());
    // The edition box stays hidden. Its check reflects the edition and is ticked for standalone.
    EXPECT_FALSE(remembered.chkLX->isVisibleTo(&remembered));
    EXPECT_EQ(remembered.chkLX->isChecked(), !world.network());
    EXPECT_EQ(remembered.edtPass->echoMode(), QLineEdit::Password);
    // No hint gives the initial password away.
    EXPECT_FALSE(remembered.edtPass->toolTip().contains(SystemInfo().InitialPassword));
    EXPECT_FALSE(remembered.edtUserNo->toolTip().contains(SystemInfo().InitialPassword));
    // The labels stay disabled while their screens are not registered.
    EXPECT_FALSE(remembered.Label3->isEnabled());
    EXPECT_FALSE(remembered.Label4->isEnabled());

    // With no remembered number, the field is empty and the remember box is unticked.
    SystemInfo().UserNo.clear();
    LoginWindow fresh;
    EXPECT_TRUE(fresh.edtUserNo->text().isEmpty());
    EXPECT_FALSE(fresh.chkJZZH->isChecked());
}

// Each LoginTest runs once per edition, with test names taken from editionName.
INSTANTIATE_TEST_SUITE_P(Editions, LoginTest, ::testing::Values(EditionKind::Network, EditionKind::Standalone), editionName);

// Network-only world for tests that call LoginUser directly, without a window.
class NetworkLoginTest : public ::testing::Test
{
protected:
    LoginWorld world{EditionKind::Network};
};

TEST_F(NetworkLoginTest, TheUnitComesFromTheDepartmentRow)
{
    world.addUser(QStringLiteral("0101"), QStringLiteral("李明"), QStringLiteral("abc123"));
    // WSDW 0 and 1 switch the unit between the department's own names and its superior's.
    for (const int wsdw : {0, 1}) {
        SCOPED_TRACE(wsdw);
        world.exec(QStringLiteral("UPDATE BMXX SET WSDW = ? WHERE BMBH = '340100'"), {wsdw});
        // Resetting between the two logins keeps the first login's unit information from leaking
        // into the second check.
        ResetSession();
        ASSERT_EQ(LoginUser(world.edition(), QStringLiteral("0101"), QStringLiteral("abc123")), LoginResult::LoggedIn);
        const UnitInfo &u = Session().UnitInfo;
        EXPECT_EQ(u.WSDW, QString::number(wsdw));
        // A department that writes in its superior's name takes the superior's names.
        EXPECT_EQ(u.UnitName, wsdw ? QStringLiteral("XX市应急管理局") : QStringLiteral("XX区应急管理局"));
        EXPECT_EQ(u.DWMC, u.UnitName);
        EXPECT_EQ(u.DWMC1, wsdw ? QStringLiteral("执法支队") : QStringLiteral("执法大队"));
        // The superior's names, the short names, the interview place and the administrative code
        // come from the row whatever WSDW holds.
        EXPECT_EQ(u.SJBMMC, QStringLiteral("XX市应急管理局"));
        EXPECT_EQ(u.SJBMMC1, QStringLiteral("执法支队"));
        EXPECT_EQ(u.UnitShortName, QStringLiteral("XX区应急局"));
        EXPECT_EQ(u.AskAddress, QStringLiteral("XX区应急管理局询问室"));
        EXPECT_EQ(u.AdminNo, QStringLiteral("340100"));
        EXPECT_EQ(u.FileShort, QStringLiteral("X区应急"));
        EXPECT_EQ(u.FileUnit, QStringLiteral("XX区应急管理局"));
    }
}

TEST_F(NetworkLoginTest, AdminWorksInLocalAndUnreadableSettingsStillGiveTheUserHisFolder)
{
    Session().LoginType = QStringLiteral("1");
    // admin logs in with SystemInfo's initial password even though the test added no row for it.
    ASSERT_EQ(LoginUser(world.edition(), QStringLiteral("admin"), SystemInfo().InitialPassword), LoginResult::LoggedIn);
    EXPECT_EQ(Session().UserFolder, QStringLiteral("local"));
    EXPECT_TRUE(QFileInfo(world.state.root.file(QStringLiteral("local/temp"))).isDir());

    world.addUser(QStringLiteral("0101"), QStringLiteral("李明"), QStringLiteral("abc123"));
    // Dropping the parameter table makes reading this user's settings fail.
    world.exec(QStringLiteral("DROP TABLE xtyhcs"));
    ResetSession();
    ASSERT_EQ(LoginUser(world.edition(), QStringLiteral("0101"), QStringLiteral("abc123")), LoginResult::LoggedIn);
    // The failure shows this one message, and the login still succeeds using default settings,
    // such as 28 for print_line_zs.
    EXPECT_EQ(world.state.messages.lastText(), QStringLiteral("连接服务器失败，错误原因：读取用户设置失败，本次登录使用默认设置"));
    EXPECT_EQ(Session().UserFolder, QStringLiteral("0101"));
    EXPECT_EQ(Session().UserParams.print_line_zs, QStringLiteral("28"));
    EXPECT_TRUE(QFileInfo(world.state.root.file(QStringLiteral("0101/导出文件"))).isDir());
    // The export folder is created inside the user's folder, not at the data root.
    EXPECT_FALSE(QFileInfo::exists(world.state.root.file(QStringLiteral("导出文件"))));
}

TEST_F(NetworkLoginTest, AMissingUserTableIsAnUnexpectedError)
{
    world.exec(QStringLiteral("DROP TABLE YHXX"));
    // Without YHXX the login ends as Failed rather than UnknownUser.
    EXPECT_EQ(LoginUser(world.edition(), QStringLiteral("admin"), QStringLiteral("x")), LoginResult::Failed);
    EXPECT_EQ(world.state.messages.lastText(), QStringLiteral("意外错误,请确定数据库用户表存在!"));
}

TEST_F(NetworkLoginTest, AnAccountWithDataRightsOnlyLogsIn)
{
    // Servers are usually run with such an account; the database was prepared by one
    // with the rights to create tables (the world's).
    world.addUser(QStringLiteral("0101"), QStringLiteral("李明"), QStringLiteral("abc123"));
    // Switches the program's connection to the account that may only read and write data. The
    // tables were created earlier under the world's account.
    test::UseServer(*world.server, world.server->dataOnlyAccount());
    Session().LoginType = QStringLiteral("1");
    EXPECT_EQ(LoginUser(world.edition(), QStringLiteral("0101"), QStringLiteral("abc123")), LoginResult::LoggedIn);
    EXPECT_TRUE(world.state.messages.shown().isEmpty()) << world.state.messages.lastText().toStdString();
    // The DLRZ row is still written with the reduced rights.
    EXPECT_EQ(world.text(QStringLiteral("SELECT COUNT(*) FROM DLRZ WHERE YHBH = '0101'")), QStringLiteral("1"));
}

// A standalone officer's own 导出模板, made by an earlier version, receives at his login the
// shipped export templates it lacks (the inspection list looks there alone); a file he
// changed stays as he left it.
TEST(StandaloneLogin, TheOfficersExportTemplatesAreToppedUpNeverReplaced)
{
    LoginWorld world{EditionKind::Standalone};
    Session().LoginType = QStringLiteral("0");
    world.addUser(QStringLiteral("0101"), QStringLiteral("李明"), QStringLiteral("abc123"));
    // A changed template placed in the officer's own folder before he logs in.
    world.state.root.writeBytes(QStringLiteral("0101/导出模板/现场检查记录_s.docx"), "mine");
    ASSERT_EQ(LoginUser(world.edition(), QStringLiteral("0101"), QStringLiteral("abc123")), LoginResult::LoggedIn);
    EXPECT_EQ(Session().UserFolder, QStringLiteral("0101"));
    const QStringList shipped = ShippedFiles(QStringLiteral("local/导出模板"));
    // Requiring at least 40 shipped templates keeps an empty list from letting the loop pass
    // without checking anything.
    ASSERT_GE(shipped.size(), 40);
    for (const QString &file : shipped)
        EXPECT_TRUE(QFileInfo::exists(world.state.root.file(QStringLiteral("0101/导出模板/") + file))) << file.toStdString();
    // The officer's changed file keeps its own bytes.
    EXPECT_EQ(world.state.root.readBytes(QStringLiteral("0101/导出模板/现场检查记录_s.docx")), QByteArray("mine"));
}

TEST(LoginKeys, EnterWalksToTheLoginButtonWhichLogsInAndEscEndsNothing)
{
    LoginWorld world(EditionKind::Standalone);
    world.addUser(QStringLiteral("0101"), QStringLiteral("李明"), QStringLiteral("abc123"));
    Session().LoginType = QStringLiteral("0");
    LoginWindow window;
    int finished = -1;
    // Records the dialog's result. A value of -1 means the dialog has not finished.
    QObject::connect(&window, &QDialog::finished, [&finished](int result) { finished = result; });
    window.show();
    window.edtUserNo->setFocus();

    // Esc would end the program if it closed the window.
    QTest::keyClick(window.edtUserNo, Qt::Key_Escape);
    // Esc is sent both to the focused field and to the window itself.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(finished, -1);

    QTest::keyClicks(window.edtUserNo, QStringLiteral("0101"));
    // Return and Enter move focus to the next control instead of submitting the form.
    QTest::keyClick(window.edtUserNo, Qt::Key_Return);
    EXPECT_EQ(window.focusWidget(), window.edtPass);
    QTest::keyClicks(window.edtPass, QStringLiteral("abc123"));
    QTest::keyClick(window.edtPass, Qt::Key_Enter);
    EXPECT_EQ(window.focusWidget(), window.chkJZZH);
    // Return on the check box moves on without toggling it.
    QTest::keyClick(window.chkJZZH, Qt::Key_Return);
    EXPECT_EQ(window.focusWidget(), window.btnLogin);
    EXPECT_FALSE(window.chkJZZH->isChecked());
    EXPECT_EQ(finished, -1);
    EXPECT_TRUE(world.state.messages.shown().isEmpty());

    // Only Return on the login button logs in, and the dialog then finishes as Accepted.
    QTest::keyClick(window.btnLogin, Qt::Key_Return);
    EXPECT_EQ(window.lastResult(), LoginResult::LoggedIn);
    EXPECT_EQ(finished, int(QDialog::Accepted));
}
