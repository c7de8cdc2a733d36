/*
 * Runs RunProgram against a scripted StartupWindows subclass whose main window closes itself and
 * quits the event loop on the next turn, so every run returns without a user. The tests check what
 * a first start lays down in a fresh data root: folders, shipped files, and the standalone
 * database with its administrator. They also check that a root left open to other accounts is made
 * owner-only with one warning, and which login type opens the network main window. Further checks
 * cover a preparation begun before the application, later starts that keep their data and report a
 * lost database, and the program's real windows driven by a timer.
 */
#include "app/datasetup.h"
#include "app/startup.h"
#include "app/startupwindows.h"

#include "shell/login.h"
#include "shell/loginwindow.h"
#include "shell/mainwindow.h"

#include "core/inifile.h"
#include "core/password.h"
#include "core/stringcipher.h"
#include "services/connections.h"
#include "services/session.h"
#include "services/systeminfo.h"

#include "platform/db/sql.h"

#include "support/clean_state.h"

#include <QAbstractButton>
#include <QLabel>
#include <QToolButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace bilu;

namespace {

// Login and main windows as a test scripts them.
class ScriptedWindows : public StartupWindows
{
public:
    // When false, runLogin returns false and no main window is made; the first test shows
    // RunProgram still returns 0 in that case.
    bool loginSucceeds = false;
    // Written into Session().LoginType only when the login succeeds, so a test picks the edition
    // the program then opens, e.g. "1 " with a trailing space.
    QString loginTypeAfterLogin;

    // These three record what the program passed in; mainWindowNetwork stays empty when
    // createMainWindow was never called.
    int logins = 0;
    QString loginTypeAtLogin;
    std::optional<bool> mainWindowNetwork;

    bool runLogin() override
    {
        ++logins;
        // Taken before the scripted result is applied, so it shows the type the program set up
        // itself; a first start expects "0".
        loginTypeAtLogin = Session().LoginType;
        if (loginSucceeds)
            Session().LoginType = loginTypeAfterLogin;
        return loginSucceeds;
    }
    QWidget *createMainWindow(bool network) override
    {
        mainWindowNetwork = network;
        m_main = std::make_unique<QWidget>();
        m_main->show();
        // Both zero-time timers run on the first turn of the event loop: the window closes and the
        // application quits, so RunProgram's loop returns. m_main keeps the window, so the
        // returned pointer lives as long as this object.
        QTimer::singleShot(0, m_main.get(), &QWidget::close);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return m_main.get();
    }

private:
    std::unique_ptr<QWidget> m_main;
};

int run(ScriptedWindows &windows)
{
    // RunProgram takes the running application as a QApplication, so the core instance is cast to
    // it.
    return RunProgram(*qobject_cast<QApplication *>(QCoreApplication::instance()), windows);
}

// The files and folders of the tree (the folder itself included) that another account
// may read, write or enter, relative to the folder.
QStringList openToOthers(const QString &folder)
{
    // Collects paths relative to the folder; a path is listed when any group or other permission
    // bit is set.
    QStringList open;
    const auto check = [&](const QString &path) {
        struct stat info;
        // lstat judges a symbolic link itself rather than its target, and links are skipped; e.g.
        // mode 0644 has bits 044 under 077 and is listed, 0600 is not.
        if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISLNK(info.st_mode) && (info.st_mode & 077))
            open << QDir(folder).relativeFilePath(path);
    };
    check(folder);
    // Hidden and System keep dot files and special entries in the walk; NoDotAndDotDot stops it
    // from checking the folder again through "." and "..".
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        check(it.next());
    // Sorted so the result compares with an expected list whatever order the directory gives.
    open.sort();
    return open;
}

// The program's own lines on stderr ("bilu: ...") while the object lives.
struct CapturedWarnings
{
    CapturedWarnings()
    {
        s_lines.clear();
        // The handler is a plain function, so the lines live in a static list that the constructor
        // empties; the destructor puts the previous handler back, so objects should not overlap.
        m_previous = qInstallMessageHandler(capture);
    }
    ~CapturedWarnings() { qInstallMessageHandler(m_previous); }
    static void capture(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        // Every other message is dropped here, not passed on to the previous handler.
        if (type == QtWarningMsg && text.startsWith(QLatin1String("bilu: ")))
            s_lines << text;
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

} // namespace

TEST(Startup, FirstStartSetsUpTheDataRootAndWaitsAtTheLogin)
{
    test::CleanState state;
    ScriptedWindows windows;
    // With loginSucceeds left false: one login attempt, made with type "0", no main window, exit
    // code 0 and no message box.
    EXPECT_EQ(run(windows), 0);
    EXPECT_EQ(windows.logins, 1);
    EXPECT_EQ(windows.loginTypeAtLogin, QStringLiteral("0"));
    EXPECT_FALSE(windows.mainWindowNetwork.has_value());
    EXPECT_TRUE(state.messages.shown().isEmpty());

    const QString root = state.root.path();
    // A first start alone writes no settings file.
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("bilu.ini")));
    for (const char *folder : {"法律法规", "类案指导", "local/sys", "local/呈报模板", "local/导出模板", "local/提问模板",
                               "local/导出文件", "local/视频照片", "local/temp"}) {
        EXPECT_TRUE(QFileInfo(root + QString::fromUtf8(folder)).isDir()) << folder;
    }
    // Shipped files arrive byte for byte (GBK), the lists also as the admin's and the program's list file.
    EXPECT_EQ(ReadIniString(root + QStringLiteral("local/sys/dwsz.ini"), QStringLiteral("UnitInfo"), QStringLiteral("UnitName")),
              QStringLiteral("XX市应急管理局"));
    EXPECT_EQ(ReadIniString(root + QStringLiteral("local/sys/dwsz.ini"), QStringLiteral("UnitInfo"), QStringLiteral("print_ys")),
              QStringLiteral("1"));
    EXPECT_EQ(ReadIniString(root + QStringLiteral("local/提问模板/zdxx.ini"), QStringLiteral("笔录类别"), QStringLiteral("01")),
              QStringLiteral("调查询问笔录"));
    for (const char *lists : {"sys/zdxx.ini", "local/sys/zdxx.ini"}) {
        // Both list files equal the shipped default list byte for byte.
        EXPECT_EQ(state.root.readBytes(QString::fromLatin1(lists)), state.root.readBytes(QStringLiteral("sys/zdxx_mr.ini")));
        EXPECT_EQ(ReadIniString(root + QString::fromLatin1(lists), QStringLiteral("性别代码"), QStringLiteral("1")),
                  QStringLiteral("男"));
    }
    // The administrator's print layout is the default layout.
    for (const char *family : {"dysz", "dysz_gdnr", "dysz_thnrqm"}) {
        const QString name = QString::fromLatin1(family);
        EXPECT_EQ(state.root.readBytes(QStringLiteral("local/sys/") + name + QStringLiteral(".ini")),
                  state.root.readBytes(QStringLiteral("sys/") + name + QStringLiteral("_mr.ini")))
            << family;
    }

    // The standalone database with its schema and administrator.
    const QSqlDatabase db = GetLocalConnection();
    ASSERT_TRUE(db.isOpen());
    const QSqlRecord admin = *selectRow(db, QStringLiteral("SELECT * FROM YHXX WHERE YHBH = 'admin'"));
    EXPECT_EQ(VerifyPassword(QStringLiteral("804317"), fieldText(admin, QStringLiteral("YHMM"))), PasswordCheck::Right);
    // No ".part" file remains beside the database after the first start.
    EXPECT_FALSE(QFileInfo::exists(LocalDatabaseFile() + QStringLiteral(".part")));
}

TEST(Startup, TheDataRootIsPrivateToItsOwner)
{
    // With mask 022 new files would be 0644 and folders 0755 unless the program narrows them; the
    // mask is set back at the end.
    const mode_t previousMask = ::umask(022); // a desktop session's usual mask
    test::CleanState state;
    const QString root = state.root.path();

    // A new root, with what the program writes after its start: the settings file and
    // the database with its journal.
    {
        ScriptedWindows first;
        run(first);
    }
    // These add what a run writes later: the login settings, a database row and a user's folder.
    RememberLogin(QStringLiteral("0"), QStringLiteral("admin"), true);
    execSql(GetLocalConnection(), QStringLiteral("INSERT INTO YHXX (YHBH, YHMC, SFYX) VALUES ('0101', '李四', 1)"));
    QDir().mkpath(root + QStringLiteral("0101/导出文件"));
    ASSERT_TRUE(QFileInfo::exists(ProgramIniFile()));
    // Right after the first start nothing in the root is open to other accounts.
    EXPECT_EQ(openToOthers(root), QStringList());
    CloseConnections();

    // A root an earlier version left open: what the user owns is closed at the next
    // start, with one line on stderr; another account's file is left alone.
    for (const QString &entry : QStringList{QString()} + QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        ::chmod(QFile::encodeName(root + entry).constData(), QFileInfo(root + entry).isDir() ? 0755 : 0644);
    ::chmod(QFile::encodeName(LocalDatabaseFile()).constData(), 0644);
    // Giving a file to another account with chown needs root, so that part runs only as root.
    const bool canGiveAway = ::geteuid() == 0;
    if (canGiveAway) {
        state.root.writeBytes(QStringLiteral("data/shared.txt"), "x");
        const QByteArray shared = QFile::encodeName(state.root.file(QStringLiteral("data/shared.txt")));
        ASSERT_EQ(::chown(shared.constData(), 65534, 65534), 0);
        ::chmod(shared.constData(), 0644);
    }
    // The chmod loop above opened the root itself, its entries and the database file, so several
    // paths are open now.
    ASSERT_GE(openToOthers(root).size(), 4);
    {
        CapturedWarnings warnings;
        ScriptedWindows second;
        run(second);
        // The whole tree is reported in one line that names the root, not one line per file.
        ASSERT_EQ(CapturedWarnings::s_lines.size(), 1);
        EXPECT_TRUE(CapturedWarnings::s_lines.front().contains(root)) << CapturedWarnings::s_lines.front().toStdString();
        EXPECT_TRUE(CapturedWarnings::s_lines.front().contains(QStringLiteral("are now private")));
    }
    // As root, the file given to another account keeps its 0644; everything the user owns is
    // private again.
    EXPECT_EQ(openToOthers(root), canGiveAway ? QStringList{QStringLiteral("data/shared.txt")} : QStringList());
    {
        CapturedWarnings warnings;
        ScriptedWindows third;
        run(third);
        // A third start finds nothing to close, so it writes no warning.
        EXPECT_TRUE(CapturedWarnings::s_lines.isEmpty());
    }
    ::umask(previousMask);
}

TEST(Startup, OnlyLoginTypeOneOpensTheNetworkMainWindow)
{
    struct Case
    {
        bool loginSucceeds;
        const char *loginType;
        std::optional<bool> network;
    };
    // Only exactly "1" opens the network main window: "0" and "1 " give the standalone one, and a
    // failed login gives none.
    for (const Case &c : {Case{true, "1", true}, Case{true, "0", false}, Case{true, "1 ", false},
                          Case{false, "1", std::nullopt}}) {
        SCOPED_TRACE(c.loginType);
        test::CleanState state;
        ScriptedWindows windows;
        windows.loginSucceeds = c.loginSucceeds;
        windows.loginTypeAfterLogin = QString::fromLatin1(c.loginType);
        EXPECT_EQ(run(windows), 0);
        EXPECT_EQ(windows.mainWindowNetwork, c.network);
    }
}

// main begins the start-up preparation before the application object exists and hands it
// to the program; a picture it decoded for a login window the run never made is let go,
// and a later login window draws its own.
TEST(Startup, APreparationBegunBeforeTheApplicationServesTheRun)
{
    test::CleanState state;
    StartupPreparation preparation;
    // Called twice before the run; the run below must still succeed after the repeated call.
    preparation.continueWithApplication();
    preparation.continueWithApplication();
    ScriptedWindows windows;
    windows.loginSucceeds = true;
    windows.loginTypeAfterLogin = QStringLiteral("0");
    EXPECT_EQ(RunProgram(*qobject_cast<QApplication *>(QCoreApplication::instance()), windows, &preparation), 0);
    EXPECT_EQ(windows.mainWindowNetwork, false);
    preparation.finish();

    LoginWindow login;
    const QImage picture(QStringLiteral(":/Skin/BkImage191_jpg"));
    // The login window shows the right-hand part of the picture: frame pixel x = 300 is picture
    // pixel width - login.width() + 300, e.g. picture 800 wide and window 500 wide gives x = 600.
    EXPECT_EQ(login.frameImage().pixelColor(300, 200), picture.pixelColor(picture.width() - login.width() + 300, 200));
}

TEST(Startup, LaterStartsKeepTheDataAndNeverRemakeTheDatabase)
{
    test::CleanState state;
    {
        ScriptedWindows first;
        run(first);
    }
    execSql(GetLocalConnection(), QStringLiteral("INSERT INTO YHXX (YHBH, YHMC, SFYX) VALUES ('0101', '李四', 1)"));
    CloseConnections();
    // The user's settings are changed and a shipped default is removed; the next start must keep
    // the first and bring back the second.
    state.root.writeBytes(QStringLiteral("local/sys/dwsz.ini"), "[UnitInfo]\r\nUnitName=changed\r\nprint_ys=0\r\n");
    QFile::remove(state.root.file(QStringLiteral("sys/zdxx_mr.ini"))); // as if a newer version shipped it

    // The root already holds a database, so the second start takes the later-start path.
    EXPECT_FALSE(IsNewDataRoot());
    ScriptedWindows second;
    run(second);
    EXPECT_EQ(selectValue(GetLocalConnection(), QStringLiteral("SELECT YHMC FROM YHXX WHERE YHBH = '0101'")).toString(),
              QStringLiteral("李四"));
    // Its own settings stay, the one layout for every category among them.
    EXPECT_EQ(state.root.readBytes(QStringLiteral("local/sys/dwsz.ini")),
              QByteArray("[UnitInfo]\r\nUnitName=changed\r\nprint_ys=0\r\n"));
    // The removed shipped file is back while the changed settings above were left as written.
    EXPECT_TRUE(QFileInfo::exists(state.root.file(QStringLiteral("sys/zdxx_mr.ini"))));

    // A database file lost later is reported, never silently replaced by an empty one.
    CloseConnections();
    QFile::remove(LocalDatabaseFile());
    ScriptedWindows third;
    run(third);
    // The lost database is not made again: no file, an invalid connection and an error message
    // instead.
    EXPECT_FALSE(QFileInfo::exists(LocalDatabaseFile()));
    EXPECT_FALSE(GetLocalConnection().isValid());
    EXPECT_EQ(state.messages.lastText(), QStringLiteral("连接数据库服务器:出错，确认服务器上是否正确安装了数据库！"));
}

// The program's own windows, driven as an officer would: admin logs in with the initial
// password and reaches the main window of the edition set up in bilu.ini.
TEST(Startup, AnOfficerLogsInAndReachesTheMainWindowOfTheEdition)
{
    for (const bool network : {false, true}) {
        SCOPED_TRACE(network);
        test::CleanState state;
        std::optional<test::TestDatabase> server;
        if (network) {
            server.emplace();
            const QString ini = state.root.file(QStringLiteral("bilu.ini"));
            const auto enciphered = [&ini](const char *key, const QString &value) {
                // The server settings are stored enciphered with the fixed key, as the program
                // reads them; the password is stored empty.
                WriteIniString(ini, QStringLiteral("ServerParams"), QString::fromLatin1(key), EncryptString(value, fixedCipherKey()));
            };
            enciphered("ServerIP", server->socket());
            enciphered("DBName", server->name());
            enciphered("DBUser", test::TestDatabase::user());
            WriteIniString(ini, QStringLiteral("ServerParams"), QStringLiteral("DBUserPass"), QString());
            WriteIniString(ini, QStringLiteral("Login"), QStringLiteral("type"), QStringLiteral("1"));
        }

        QString mainWindowName;
        bool labelsOpen = false; // the login window's update and connection-settings labels
        QStringList toolsOpen;   // the main window's system tools that are enabled
        QTimer driver;
        driver.setInterval(20);
        // Every 20 ms the driver fills in and submits the modal login window, or, once the main
        // window is visible, records it and closes it.
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (auto *login = qobject_cast<LoginWindow *>(QApplication::activeModalWidget())) {
                // Read before the login click, while the login window is still shown.
                labelsOpen = login->Label3->isEnabled() && login->Label4->isEnabled();
                login->edtUserNo->setText(QStringLiteral("admin"));
                login->edtPass->setText(QStringLiteral("804317"));
                login->btnLogin->click();
                // Returning leaves the main window check for a later tick, after the login has
                // gone through.
                return;
            }
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *main = qobject_cast<MainWindow *>(w); main && main->isVisible()) {
                    mainWindowName = main->objectName();
                    for (const auto &[name, button] :
                         {std::pair{QStringLiteral("password"), static_cast<QAbstractButton *>(main->btnPassword)},
                          std::pair{QStringLiteral("lock"), static_cast<QAbstractButton *>(main->btnLock)},
                          std::pair{QStringLiteral("backup"), static_cast<QAbstractButton *>(main->screenButton(
                                                                  network ? QStringLiteral("TfrmSJBF") : QStringLiteral("TfrmSJBF_bd")))},
                          std::pair{QStringLiteral("unit"), static_cast<QAbstractButton *>(main->screenButton(QStringLiteral("TfrmDWSZ_bd")))}}) {
                        if (button && button->isEnabled())
                            toolsOpen << name;
                    }
                    main->close(); // the exit question is answered OK
                }
            }
        });
        driver.start();
        // The guard ends the loop with code 1, which the check against 0 below reports as a
        // failure.
        QTimer guard; // a stuck window fails the test, never hangs it
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(30000);
        ProgramWindows windows;
        EXPECT_EQ(RunProgram(*qobject_cast<QApplication *>(QCoreApplication::instance()), windows), 0);
        driver.stop();

        EXPECT_EQ(mainWindowName, network ? QStringLiteral("frmMainNew") : QStringLiteral("frmMainNew_bd"));
        EXPECT_TRUE(labelsOpen);
        // The network edition shows the lock but not the unit settings; the standalone edition
        // shows the unit settings and no enabled lock.
        EXPECT_EQ(toolsOpen, network ? (QStringList{QStringLiteral("password"), QStringLiteral("lock"), QStringLiteral("backup")})
                                     : (QStringList{QStringLiteral("password"), QStringLiteral("backup"), QStringLiteral("unit")}));
        EXPECT_EQ(Session().CurrentUserNo, QStringLiteral("admin"));
        EXPECT_EQ(Session().UserFolder, QStringLiteral("local"));
        EXPECT_EQ(ReadIniString(ProgramIniFile(), QStringLiteral("Login"), QStringLiteral("type")),
                  network ? QStringLiteral("1") : QStringLiteral("0"));
        // "记住账号" was left unchecked.
        const std::optional<QString> remembered = IniFile(ProgramIniFile()).value(QStringLiteral("Login"), QStringLiteral("UserNo"));
        // The user number key is written but empty, not missing.
        EXPECT_EQ(remembered, std::optional<QString>(QString()));
        EXPECT_EQ(state.messages.texts(), QStringList{QStringLiteral("您确定要退出本系统吗？")});
        // Deletions deferred by this run are carried out before the next pass makes a new
        // CleanState.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
