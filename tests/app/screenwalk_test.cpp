// Every screen of the program opened and closed as an officer would: each registered screen
// in its edition, and each enabled item of both main windows' menus, as the administrator
// and as an officer without administration rights. Nothing may crash, stay behind or keep
// the main window from answering. Modal windows the screens open are closed by their frame.
#include "app/datasetup.h"
#include "app/screens.h"

#include "admin/useraccounts.h"
#include "core/password.h"
#include "platform/db/sql.h"
#include "records/editors/editorregistry.h"
#include "services/connections.h"
#include "services/session.h"
#include "services/systeminfo.h"
#include "shell/login.h"
#include "shell/mainmenu.h"
#include "shell/mainwindow.h"
#include "widgets/screenregistry.h"

#include "support/clean_state.h"
#include "support/frame_close.h"
#include "support/recorded_desktop.h"
#include "support/recorded_exit.h"
#include "support/scripted_file_dialogs.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>

using namespace bilu;

namespace {

const QString Admin = QStringLiteral("admin");
const QString Officer = QStringLiteral("0101"); // no administration rights
// Closing the lock by its frame ends the program, after asking: the officer leaves
// instead of unlocking.
const QString Lock = QStringLiteral("TfrmXTSD");

// A logged-in user of an edition on a fresh data root and database, the program's screens
// registered, and nothing that would leave the test: the desktop, file dialogs and the
// program's exit are recorded, message boxes answered with their first button.
class Program
{
public:
    Program(EditionKind edition, const QString &user) : m_edition(edition)
    {
        QString error;
        if (!PrepareDataRoot(&error))
            throw std::runtime_error(error.toStdString());
        if (network()) {
            m_server.emplace();
            test::UseServer(*m_server);
        }
        const QSqlDatabase db = Edition(edition).connection();
        if (network()) {
            execSql(db, QStringLiteral("INSERT INTO BMXX (BMBH, DWMC, SJBMBH, XWDD, XZQH, WSDW, SFYX) "
                                       "VALUES ('340100', 'XX区应急管理局', '100000', 'XX区应急管理局询问室', '340100', 0, 1)"));
        }
        // The officer as the user management adds him.
        execSql(db, QStringLiteral("INSERT INTO YHXX (YHBH, YHMC, YHMM, SFYX, BMBH) VALUES (?, '李明', ?, 1, '340100')"),
                {Officer, HashPassword(QStringLiteral("abc123"))});
        if (!SeedUserFolder(Officer, &error))
            throw std::runtime_error(error.toStdString());
        Session().LoginType = network() ? QStringLiteral("1") : QStringLiteral("0");
        const QString password = user == Admin ? SystemInfo().InitialPassword : QStringLiteral("abc123");
        if (LoginUser(Edition(edition), user, password) != LoginResult::LoggedIn)
            throw std::runtime_error("login failed: " + state.messages.texts().join(u'\n').toStdString());
        state.messages.clear();
        RegisterProgramScreens();
    }
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    ~Program()
    {
        EditorRegistry::reset();
        CloseConnections();
    }

    bool network() const { return m_edition == EditionKind::Network; }

    test::CleanState state;
    test::RecordedDesktop desktop;
    test::ScriptedFileDialogs files;
    test::RecordedExit exit;

private:
    EditionKind m_edition;
    std::optional<test::TestDatabase> m_server;
};

void expectProgramEnd(const Program &program, const QString &screen)
{
    if (screen != Lock) {
        EXPECT_FALSE(program.exit.requested());
        return;
    }
    EXPECT_EQ(program.exit.codes, QList<int>{0});
    EXPECT_EQ(program.state.messages.lastText(), QStringLiteral("您确定要退出本系统吗？"));
}

// Lets queued work and deferred deletions run, as the event loop would after a click.
void settle()
{
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QList<QPointer<QWidget>> topLevels()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        windows << w;
    return windows;
}

// The top-level windows that are there now and were not before, by object name and class.
QStringList leftBehind(const QList<QPointer<QWidget>> &before)
{
    QStringList left;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!before.contains(w))
            left << w->objectName() + QLatin1Char(' ') + QLatin1String(w->metaObject()->className());
    }
    return left;
}

// The main window takes a click: no modal window is left over it, and its accordion opens
// and closes a group.
void expectAnswers(MainWindow &main)
{
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_TRUE(main.isVisible());
    QWidget *items = main.groupItems(0);
    const bool open = items->isVisibleTo(&main);
    QTest::mouseClick(main.groupButton(0), Qt::LeftButton);
    EXPECT_NE(items->isVisibleTo(&main), open);
    QTest::mouseClick(main.groupButton(0), Qt::LeftButton);
    EXPECT_EQ(items->isVisibleTo(&main), open);
}

bool inMenu(const QString &screen, EditionKind edition)
{
    for (const MainMenuGroup &group : MainMenu(edition)) {
        if (group.screen.screen == screen)
            return true;
        for (const MainMenuItem &item : group.items) {
            if (item.screen == screen)
                return true;
        }
    }
    return false;
}

// The edition a screen belongs to: a standalone twin's name ends with "_bd"; a screen only
// the standalone menu opens is the standalone edition's too.
EditionKind editionOf(const QString &screen)
{
    const bool standalone = screen.endsWith(QLatin1String("_bd"))
                            || (inMenu(screen, EditionKind::Standalone) && !inMenu(screen, EditionKind::Network));
    return standalone ? EditionKind::Standalone : EditionKind::Network;
}

std::string editionName(EditionKind edition)
{
    return edition == EditionKind::Network ? "Network" : "Standalone";
}

std::unique_ptr<MainWindow> shownMainWindow(EditionKind edition)
{
    auto main = std::make_unique<MainWindow>(edition);
    main->show();
    settle();
    return main;
}

} // namespace

class ScreenWalk : public ::testing::TestWithParam<EditionKind>
{
};

TEST_P(ScreenWalk, EveryRegisteredScreenOpensAndClosesByItsFrame)
{
    const EditionKind edition = GetParam();
    Program program(edition, Admin);
    const std::unique_ptr<MainWindow> main = shownMainWindow(edition);
    int walked = 0;
    for (const QString &name : RegisteredScreenNames()) {
        if (editionOf(name) != edition)
            continue;
        SCOPED_TRACE(name.toStdString());
        const QList<QPointer<QWidget>> before = topLevels();
        program.exit.codes.clear();
        test::ModalCloser closer;
        QPointer<QWidget> screen;
        // Made as the main window makes it: one instance that frees itself on closing.
        if (!ScreenInstance(screen, name)) {
            ADD_FAILURE() << "not made";
            continue;
        }
        screen->show();
        settle();
        if (screen) {
            test::closeByFrame(screen);
            settle();
        }
        EXPECT_TRUE(screen.isNull()) << "still there after its frame's close";
        EXPECT_TRUE(closer.refused.isEmpty()) << closer.refused.join(u' ').toStdString();
        EXPECT_TRUE(leftBehind(before).isEmpty()) << leftBehind(before).join(u'\n').toStdString();
        expectProgramEnd(program, name);
        expectAnswers(*main);
        ++walked;
    }
    EXPECT_GT(walked, 0);
}

INSTANTIATE_TEST_SUITE_P(Editions, ScreenWalk, ::testing::Values(EditionKind::Network, EditionKind::Standalone),
                         [](const auto &info) { return editionName(info.param); });

struct MenuUser
{
    EditionKind edition;
    QString user;
};

void PrintTo(const MenuUser &u, std::ostream *os)
{
    *os << editionName(u.edition) << ' ' << u.user.toStdString();
}

class MenuWalk : public ::testing::TestWithParam<MenuUser>
{
};

TEST_P(MenuWalk, EveryEnabledItemOpensAndClosesAgain)
{
    const EditionKind edition = GetParam().edition;
    Program program(edition, GetParam().user);
    const std::unique_ptr<MainWindow> main = shownMainWindow(edition);
    const bool admin = GetParam().user == Admin;

    // Each item, and the password and lock buttons below the menu, clicked once; a modal
    // window it opens is closed by its frame before the click returns, any other by its
    // frame afterwards.
    struct Trigger
    {
        QString screen;
        QAbstractButton *button;
        bool administration;
    };
    QList<Trigger> triggers;
    for (int g = 0; g < main->groupCount(); ++g) {
        const MainMenuGroup &group = MainMenu(edition)[g];
        if (group.items.isEmpty())
            triggers << Trigger{group.screen.screen, main->groupButton(g), false};
        for (const MainMenuItem &item : group.items)
            triggers << Trigger{item.screen, main->screenButton(item.screen), !item.rightCode.isEmpty()};
    }
    triggers << Trigger{program.network() ? QStringLiteral("TfrmMMXG") : QStringLiteral("TfrmMMXG_bd"),
                        main->btnPassword, false};
    if (program.network())
        triggers << Trigger{QStringLiteral("TfrmXTSD"), main->btnLock, false};

    int triggered = 0;
    for (const Trigger &t : std::as_const(triggers)) {
        SCOPED_TRACE(t.screen.toStdString());
        ASSERT_TRUE(t.button);
        // An administration item opens for the administrator only.
        if (t.administration && IsScreenRegistered(t.screen)) {
            EXPECT_EQ(t.button->isEnabled(), admin);
        }
        if (!t.button->isEnabled())
            continue;
        // An item's group is open when the officer clicks the item.
        if (t.button->parentWidget() != main->Panel1 && !t.button->isVisibleTo(main.get())) {
            for (int g = 0; g < main->groupCount(); ++g) {
                if (main->groupItems(g) == t.button->parentWidget())
                    QTest::mouseClick(main->groupButton(g), Qt::LeftButton);
            }
        }
        const QList<QPointer<QWidget>> before = topLevels();
        program.exit.codes.clear();
        QStringList modals;
        {
            test::ModalCloser closer;
            QTest::mouseClick(t.button, Qt::LeftButton);
            settle();
            if (QWidget *open = main->screenInstance(t.screen)) {
                test::closeByFrame(open);
                settle();
            }
            EXPECT_TRUE(closer.refused.isEmpty()) << closer.refused.join(u' ').toStdString();
            modals = closer.closed;
        }
        ++triggered;
        EXPECT_FALSE(main->screenInstance(t.screen)) << "still open; modal windows closed: "
                                                     << modals.join(u' ').toStdString();
        EXPECT_TRUE(leftBehind(before).isEmpty()) << leftBehind(before).join(u'\n').toStdString();
        expectProgramEnd(program, t.screen);
        expectAnswers(*main);
    }
    EXPECT_GT(triggered, 0);
}

INSTANTIATE_TEST_SUITE_P(Users, MenuWalk,
                         ::testing::Values(MenuUser{EditionKind::Network, Admin}, MenuUser{EditionKind::Network, Officer},
                                           MenuUser{EditionKind::Standalone, Admin},
                                           MenuUser{EditionKind::Standalone, Officer}),
                         [](const auto &info) {
                             return editionName(info.param.edition) + (info.param.user == Admin ? "Admin" : "Officer");
                         });
