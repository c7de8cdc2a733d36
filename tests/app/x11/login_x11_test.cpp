// The login window's road to the connection settings under a window manager: the settings
// window comes above the running login, takes the typed keys and the clicks, tries the
// suite's server on its socket and a second server on 127.0.0.1 with a port, stores the
// values and gives the login window back, whose fields never saw a key.
#include "app/screens.h"
#include "shell/loginwindow.h"
#include "tools/connectionsettings.h"
#include "tools/connectionwindows.h"

#include "core/inifile.h"
#include "core/stringcipher.h"
#include "platform/db/sql.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "services/systeminfo.h"

#include "support/clean_state.h"
#include "widgets/skinwindow.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

using namespace bilu;

namespace {

// A MariaDB of the test's own that also listens on 127.0.0.1 at a free port.
struct NetworkServer
{
    QTemporaryDir dir;
    int port = test::MariaDbServer::freeLocalPort();
    bool up = false;
    QString error;

    NetworkServer() { up = port > 0 && test::MariaDbServer::start(dir.path(), &error, {}, port); }
    ~NetworkServer() { test::MariaDbServer::stop(dir.path()); }
    QString socket() const { return test::MariaDbServer::socketPath(dir.path()); }
};

// Makes the database and the account the officer types, on a server reached by its socket.
void prepareServer(const QString &socket, const QString &database, const QString &user, const QString &password)
{
    const QString name = QStringLiteral("prepare_%1").arg(quintptr(&socket));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), name);
        db.setUserName(QStringLiteral("root"));
        db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + socket);
        ASSERT_TRUE(db.open());
        for (const QString &sql : {QStringLiteral("CREATE DATABASE IF NOT EXISTS `%1`").arg(database),
                                   QStringLiteral("CREATE USER IF NOT EXISTS '%1'@'%' IDENTIFIED BY '%2'").arg(user, password),
                                   QStringLiteral("CREATE USER IF NOT EXISTS '%1'@'localhost' IDENTIFIED BY '%2'").arg(user, password),
                                   QStringLiteral("GRANT ALL ON `%1`.* TO '%2'@'%'").arg(database, user),
                                   QStringLiteral("GRANT ALL ON `%1`.* TO '%2'@'localhost'").arg(database, user)}) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
        }
    }
    QSqlDatabase::removeDatabase(name);
}

// Keys as the window system delivers them: to the window that has the focus.
void typeKeys(const QString &text)
{
    for (const QChar c : text) {
        QWindow *focus = QGuiApplication::focusWindow();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, c.toLatin1());
    }
}

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWindow *focus = QGuiApplication::focusWindow();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers);
}

// Clicks into an edit, replaces its text by typing and leaves with Tab.
void typeInto(QLineEdit *edit, const QString &text)
{
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 5000)) << edit->objectName().toStdString();
    pressKey(Qt::Key_A, Qt::ControlModifier);
    pressKey(Qt::Key_Backspace);
    typeKeys(text);
}

ConnectionSettingsForm *settingsWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *settings = qobject_cast<ConnectionSettingsForm *>(w); settings && settings->isVisible())
            return settings;
    }
    return nullptr;
}

} // namespace

TEST(LoginUnderX11, ConnectionSettingsComeAboveTheLoginAndGiveItBack)
{
    test::CleanState state;
    RegisterProgramScreens();
    LoadSystemInfo();
    Session().LoginType = QStringLiteral("1");
    NetworkServer tcp;
    ASSERT_TRUE(tcp.up) << tcp.error.toStdString();
    const QString database = QStringLiteral("bilu_x11_%1").arg(QCoreApplication::applicationPid());
    const QString user = QStringLiteral("officer_x11");
    const QString password = QStringLiteral("Pw-x11");
    prepareServer(test::testMariaDbSocket(), database, user, password);
    prepareServer(tcp.socket(), database, user, password);
    const QString tcpAddress = QStringLiteral("127.0.0.1:%1").arg(tcp.port);

    LoginWindow login;
    bool scripted = false;
    QTimer::singleShot(0, &login, [&] {
        const auto done = qScopeGuard([&] {
            scripted = true;
            if (ConnectionSettingsForm *open = settingsWindow())
                open->close();
            login.reject();
        });
        ASSERT_TRUE(QTest::qWaitForWindowActive(&login));
        QTest::mouseClick(login.Label3, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([] { return settingsWindow() != nullptr; }, 5000));
        ConnectionSettingsForm *settings = settingsWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(settings));
        EXPECT_TRUE(settings->windowHandle()->transientParent() == login.windowHandle()
                    || settings->isModal() || settings->windowModality() != Qt::NonModal);

        typeInto(settings->edtTargetIP, test::testMariaDbSocket());
        typeInto(settings->edtTargetSid, database);
        typeInto(settings->edtTargetUser, user);
        typeInto(settings->edtTargetPass, password);
        QTest::mouseClick(settings->FlatButton2, Qt::LeftButton);
        EXPECT_EQ(state.messages.texts(), QStringList{QStringLiteral("连接成功!")});
        state.messages.clear();

        typeInto(settings->edtTargetIP, tcpAddress);
        QTest::mouseClick(settings->FlatButton2, Qt::LeftButton);
        EXPECT_EQ(state.messages.texts(), QStringList{QStringLiteral("连接成功!")});
        state.messages.clear();

        // A malformed address is refused, and nothing is stored.
        typeInto(settings->edtTargetIP, QStringLiteral("127.0.0.1:"));
        QTest::mouseClick(settings->btnLogin, Qt::LeftButton);
        ASSERT_EQ(state.messages.texts().size(), 1);
        EXPECT_TRUE(state.messages.lastText().contains(QStringLiteral("格式不正确"))) << state.messages.lastText().toStdString();
        EXPECT_FALSE(IniFile(ProgramIniFile()).hasSection(QStringLiteral("ServerParams")));
        state.messages.clear();

        typeInto(settings->edtTargetIP, tcpAddress);
        QTest::mouseClick(settings->btnLogin, Qt::LeftButton);
        EXPECT_EQ(state.messages.texts(), QStringList{QStringLiteral("请重新运行程序!")});
        // The settings are gone and the login window has the keys again.
        EXPECT_TRUE(QTest::qWaitFor([] { return settingsWindow() == nullptr; }, 5000));
        EXPECT_TRUE(QTest::qWaitForWindowActive(&login));
        // The user number's select-all on taking the focus runs before an officer's first key.
        QTest::qWait(100);
        typeKeys(QStringLiteral("admin"));
        EXPECT_EQ(login.edtUserNo->text() + login.edtPass->text(), QStringLiteral("admin"));
    });
    login.exec();
    EXPECT_TRUE(scripted);

    const QString key = fixedCipherKey();
    const IniFile ini(ProgramIniFile());
    EXPECT_EQ(DecryptString(ini.value(QStringLiteral("ServerParams"), QStringLiteral("ServerIP"), QString()), key), tcpAddress);
    EXPECT_EQ(DecryptString(ini.value(QStringLiteral("ServerParams"), QStringLiteral("DBUser"), QString()), key), user);

    QSqlDatabase suite = QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), QStringLiteral("x11_cleanup"));
    suite.setUserName(QStringLiteral("root"));
    suite.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + test::testMariaDbSocket());
    if (suite.open()) {
        QSqlQuery q(suite);
        q.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(database));
        q.exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(user));
        q.exec(QStringLiteral("DROP USER IF EXISTS '%1'@'localhost'").arg(user));
        suite.close();
    }
    suite = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("x11_cleanup"));
}

// A message box stands in the middle of the window it speaks for, whether its caller named
// that window or the box finds it as the active one.
TEST(MessagesUnderX11, MessageBoxesAreCentredOnTheirWindow)
{
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "named parent" : "active window");
        TSkinFormmin form;
        form.LoadSkinImage(QStringLiteral("BkImage18_jpg"), QStringLiteral("Skin"), 0, 0, 250, 255);
        form.AddSystemButtons(false, false, true);
        form.setWindowTitle(QStringLiteral("用户权限管理"));
        form.setGeometry(700, 500, 420, 300);
        form.setWindowModality(Qt::ApplicationModal);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form)) << QGuiApplication::platformName().toStdString()
                                                         << form.isVisible() << form.windowHandle();
        // Inner rectangles: a frame Qt measured while the window manager was still framing
        // the window can stay wrong.
        QRect boxArea;
        QTimer::singleShot(300, &form, [&] {
            (void)QTest::qWaitFor([&] { return QApplication::activeModalWidget() != &form && QApplication::activeModalWidget(); }, 5000);
            QWidget *box = QApplication::activeModalWidget();
            if (!box)
                return;
            (void)QTest::qWaitForWindowExposed(box);
            QTest::qWait(300); // the window manager has placed it
            boxArea = box->geometry();
            box->close();
        });
        ShowMsg(25, QStringLiteral("是否保存用户[李明]对应的权限?"), 0, named ? &form : nullptr);
        ASSERT_TRUE(boxArea.isValid());
        const QPoint offset = boxArea.center() - form.geometry().center();
        EXPECT_LE(offset.manhattanLength(), 40) << boxArea.x() << "," << boxArea.y() << " " << boxArea.width() << "x"
                                                << boxArea.height() << " form " << form.geometry().x() << ","
                                                << form.geometry().y();
    }
}
