// A new office sets the network edition up as the README says: a database and an account
// on the server, the edition command, the connection values, a first start that creates
// the tables, then an account with data rights only.
#include "app/startup.h"
#include "app/startupwindows.h"

#include "shell/loginwindow.h"
#include "tools/connectionsettings.h"

#include "core/inifile.h"
#include "platform/db/sql.h"
#include "services/connections.h"
#include "services/session.h"
#include "services/systeminfo.h"

#include "support/clean_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

using namespace bilu;

namespace {

struct CommandRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The program itself, as the installation step runs it: no display.
CommandRun runProgram(const QStringList &arguments)
{
    QProcess bilu;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    bilu.setProcessEnvironment(environment);
    bilu.start(QStringLiteral(BILU_PROGRAM), arguments);
    if (!bilu.waitForFinished(30000))
        return {};
    return {bilu.exitStatus() == QProcess::NormalExit ? bilu.exitCode() : -1,
            QString::fromLocal8Bit(bilu.readAllStandardOutput()), QString::fromLocal8Bit(bilu.readAllStandardError())};
}

QString storedLoginType()
{
    return IniFile(ProgramIniFile()).value(QStringLiteral("Login"), QStringLiteral("type"), QStringLiteral("(none)"));
}

// The program's start with its own login window, in which an officer logs in.
class LoggingIn : public ProgramWindows
{
public:
    QString userNo = QStringLiteral("admin");
    QString password = QStringLiteral("804317");

    std::optional<bool> networkLoginWindow;
    LoginResult result = LoginResult::Failed;
    std::optional<bool> mainWindowNetwork;

    bool runLogin() override
    {
        std::unique_ptr<QDialog> dialog(createLoginWindow());
        auto *login = qobject_cast<LoginWindow *>(dialog.get());
        if (!login)
            return false;
        networkLoginWindow = !login->chkLX->isChecked();
        login->edtUserNo->setText(userNo);
        login->edtPass->setText(password);
        login->btnLoginClick();
        result = login->lastResult();
        return result == LoginResult::LoggedIn;
    }
    QWidget *createMainWindow(bool network) override
    {
        mainWindowNetwork = network;
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        m_main = std::make_unique<QWidget>();
        return m_main.get();
    }

private:
    std::unique_ptr<QWidget> m_main;
};

LoggingIn start(const QString &userNo = QStringLiteral("admin"), const QString &password = QStringLiteral("804317"))
{
    CloseConnections();
    LoggingIn windows;
    windows.userNo = userNo;
    windows.password = password;
    RunProgram(*qobject_cast<QApplication *>(QCoreApplication::instance()), windows);
    return windows;
}

} // namespace

TEST(EditionCommand, StoresTheEditionOfTheNextLoginOrSaysHowToCallIt)
{
    test::CleanState state;
    // A root that does not exist yet is made for the settings file, private.
    const QString root = state.root.path() + QStringLiteral("新的数据目录/");
    qputenv("BILU_HOME", root.toLocal8Bit());
    struct Case
    {
        QStringList arguments;
        int exitCode;
        const char *type; // [Login] type afterwards
    };
    const Case cases[] = {
        {{QStringLiteral("--edition"), QStringLiteral("network")}, 0, "1"},
        {{QStringLiteral("--edition"), QStringLiteral("office")}, 2, "1"},
        {{QStringLiteral("--edition=standalone")}, 0, "0"},
        {{QStringLiteral("--edition")}, 2, "0"},
        {{QStringLiteral("--edition"), QStringLiteral("Network")}, 2, "0"},
        {{QStringLiteral("--edition"), QStringLiteral("network"), QStringLiteral("standalone")}, 2, "0"},
        {{QStringLiteral("--edition=")}, 2, "0"},
        {{QStringLiteral("--edition=network")}, 0, "1"},
    };
    for (const Case &c : cases) {
        const CommandRun run = runProgram(c.arguments);
        const std::string called = c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(run.exitCode, c.exitCode) << called << "\n" << run.err.toStdString();
        EXPECT_EQ(storedLoginType(), QLatin1String(c.type)) << called;
        if (c.exitCode == 2)
            EXPECT_EQ(run.err, QStringLiteral("usage: bilu --edition network|standalone\n")) << called;
        else
            EXPECT_TRUE(run.out.contains(ProgramIniFile())) << run.out.toStdString();
    }
    EXPECT_EQ(QFileInfo(root).permissions().toInt() & 0x77, 0);
    EXPECT_EQ(QFileInfo(ProgramIniFile()).permissions().toInt() & 0x77, 0);
    // The remembered user number stays; nothing else of the root is made.
    WriteIniString(ProgramIniFile(), QStringLiteral("Login"), QStringLiteral("UserNo"), QStringLiteral("0101"));
    EXPECT_EQ(runProgram({QStringLiteral("--edition"), QStringLiteral("standalone")}).exitCode, 0);
    EXPECT_EQ(ReadIniString(ProgramIniFile(), QStringLiteral("Login"), QStringLiteral("UserNo")), QStringLiteral("0101"));
    EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("bilu.ini")});
}

TEST(NetworkSetup, AFreshOfficeGetsItsTablesAndWorksOnADataOnlyAccount)
{
    test::CleanState state;
    test::TestDatabase server;
    // Step 1: the database (the test's own) and an account for the first start.
    const QString account = server.name() + QStringLiteral("_setup");
    execSql(server.connection(), QStringLiteral("CREATE USER '%1'@'localhost' IDENTIFIED BY 'Setup-pw1'").arg(account));
    execSql(server.connection(), QStringLiteral("GRANT ALL PRIVILEGES ON `%1`.* TO '%2'@'localhost'").arg(server.name(), account));

    // Step 2: the edition command on the fresh data root.
    ASSERT_EQ(runProgram({QStringLiteral("--edition"), QStringLiteral("network")}).exitCode, 0);

    // Step 3: the connection values as the settings window stores them.
    ConnectionValues values{server.socket(), server.name(), account, QStringLiteral("Setup-pw1"), QStringLiteral("kivo"), false, QString()};
    QString error;
    ASSERT_TRUE(TryServerConnection(values, &error)) << error.toStdString();
    ASSERT_TRUE(StoreConnectionValues(values, &error)) << error.toStdString();

    // Step 4: the first start creates the tables, and admin logs in with the initial password.
    {
        LoggingIn first = start();
        EXPECT_EQ(first.networkLoginWindow, true);
        EXPECT_EQ(first.result, LoginResult::LoggedIn);
        EXPECT_EQ(first.mainWindowNetwork, true);
    }
    EXPECT_EQ(selectValue(server.connection(), QStringLiteral("SELECT COUNT(*) FROM YHXX WHERE YHBH = 'admin'")).toInt(), 1);
    EXPECT_EQ(state.messages.texts(), QStringList());

    // Step 5: an account with data rights only, typed into the settings.
    const test::ServerAccount dataOnly = server.dataOnlyAccount();
    values.DBUser = dataOnly.user;
    values.DBUserPass = dataOnly.password;
    ASSERT_TRUE(StoreConnectionValues(values, &error)) << error.toStdString();
    {
        LoggingIn later = start();
        EXPECT_EQ(later.result, LoginResult::LoggedIn);
        EXPECT_EQ(later.mainWindowNetwork, true);
    }
    EXPECT_EQ(state.messages.texts(), QStringList());

    // And back to the standalone edition.
    ASSERT_EQ(runProgram({QStringLiteral("--edition"), QStringLiteral("standalone")}).exitCode, 0);
    {
        LoggingIn standalone = start();
        EXPECT_EQ(standalone.networkLoginWindow, false);
        EXPECT_EQ(standalone.result, LoginResult::LoggedIn);
        EXPECT_EQ(standalone.mainWindowNetwork, false);
    }
    execSql(server.connection(), QStringLiteral("DROP USER '%1'@'localhost'").arg(account));
}
