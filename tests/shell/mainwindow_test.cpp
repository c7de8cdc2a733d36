// The two main windows offscreen: the accordion, how screens open, rights, the exit
// question, the unit name, and a look at what they show.
#include "login_world.h"

#include "shell/loginwindow.h"
#include "shell/mainwindow.h"
#include "widgets/screenregistry.h"

#include "core/paths.h"
#include "services/installation.h"
#include "services/shippedfiles.h"
#include "widgets/desktop.h"

#include "support/recorded_desktop.h"

#include <QCoreApplication>
#include <QAbstractButton>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRawFont>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace bilu;
using test::RecordedDesktop;

namespace {

// Screens registered for one test: counts what each factory made.
class FakeScreens
{
public:
    // Unregisters every name this object registered, so fake screens do not reach other tests. The
    // factories capture this object, so they must not be called after it is gone.
    ~FakeScreens()
    {
        for (const QString &name : std::as_const(m_names))
            UnregisterScreen(name);
    }
    // A plain widget (docked or modeless screens).
    void widget(const QString &name)
    {
        m_names << name;
        // Each call of the factory counts one construction, which lets tests check how many
        // instances a click produced.
        RegisterScreen(name, [this, name] {
            ++made[name];
            auto *w = new QWidget;
            w->setObjectName(name);
            return w;
        });
    }
    // A dialog that closes itself as soon as it is shown modally.
    void dialog(const QString &name)
    {
        m_names << name;
        RegisterScreen(name, [this, name] {
            ++made[name];
            auto *d = new QDialog;
            d->setObjectName(name);
            // Accepting on the next event-loop turn lets the modal exec return, so clicking a
            // modal item never blocks the test.
            QTimer::singleShot(0, d, &QDialog::accept);
            return d;
        });
    }
    // Keyed by screen name; value() gives 0 for a screen never made.
    QHash<QString, int> made;

private:
    QStringList m_names;
};

// Sets only the unit name, which the main window shows in RzPanel8 when it is built.
void useUnit(const QString &name)
{
    Session().UnitInfo.UnitName = name;
}

} // namespace

class MainWindowTest : public ::testing::Test
{
protected:
    // The session user and the unit name are set before any window is built. The shipped sys
    // folder is installed into the program folder, where the background pictures and help text are
    // read from.
    void SetUp() override
    {
        Session().CurrentUserNo = QStringLiteral("admin");
        useUnit(QStringLiteral("XX市应急管理局"));
        InstallShippedFolder(QStringLiteral("sys"), ProgramFolder() + QStringLiteral("sys"), false);
    }

    // Gives each test its own recorder of messages and answers, read through state.messages.
    test::CleanState state;
};

TEST_F(MainWindowTest, TheAccordionShowsOneGroupAtATime)
{
    FakeScreens screens;
    screens.widget(QStringLiteral("TfrmLACXV"));
    MainWindow main(EditionKind::Standalone);
    // There is one group button for each MainMenu group of the edition.
    ASSERT_EQ(main.groupCount(), MainMenu(EditionKind::Standalone).size());
    // Lists the groups whose item panels are visible. A group without items has a null panel and
    // is never listed.
    const auto shown = [&main] {
        QList<int> open;
        for (int g = 0; g < main.groupCount(); ++g) {
            if (main.groupItems(g) && main.groupItems(g)->isVisibleTo(&main))
                open << g;
        }
        return open;
    };
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(main.groupButton(0)->text(), QStringLiteral("笔录制作"));
    main.groupButton(0)->click();
    EXPECT_EQ(shown(), QList<int>{0});
    main.groupButton(1)->click();
    EXPECT_EQ(shown(), QList<int>{1});
    // Clicking the group that is already open closes it.
    main.groupButton(1)->click();
    EXPECT_TRUE(shown().isEmpty());
    main.groupButton(6)->click();
    EXPECT_EQ(shown(), QList<int>{6});
    // A group without items (类案指导) opens its screen; the others close.
    EXPECT_EQ(main.groupItems(4), nullptr);
    main.groupButton(4)->click();
    EXPECT_TRUE(shown().isEmpty());
    // The item-less group's screen is docked in RzPanel7, and its title is shown on the first tab.
    EXPECT_EQ(main.RzPanel7->currentWidget(), main.screenInstance(QStringLiteral("TfrmLACXV")));
    EXPECT_EQ(main.RzPageControl1->tabText(0), QStringLiteral("类案指导"));

    QPushButton *item = main.screenButton(QStringLiteral("TfrmBLXX_CX_bd"));
    ASSERT_NE(item, nullptr);
    // Items are indented with tree characters under their group.
    EXPECT_EQ(item->text(), QStringLiteral("      ├┈ 调查询问笔录"));
    // Screens not built yet are there, disabled.
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(main.screenButton(QStringLiteral("TfrmDASW_CX_bd"))->isEnabled());
}

TEST_F(MainWindowTest, ADockedScreenHasOneInstanceAndItsCaption)
{
    FakeScreens screens;
    screens.widget(QStringLiteral("TfrmBLXX_CX"));
    screens.widget(QStringLiteral("TfrmDASW_CX"));
    screens.widget(QStringLiteral("TfrmBLXX"));
    MainWindow main(EditionKind::Network);
    main.show();
    EXPECT_EQ(main.RzPageControl1->tabText(0), QStringLiteral("首页"));
    // Before any screen opens, the home picture fills the panel and the tab shows 首页.
    EXPECT_EQ(main.RzPanel7->currentWidget(), main.Image2);

    QPushButton *list = main.screenButton(QStringLiteral("TfrmBLXX_CX"));
    ASSERT_TRUE(list->isEnabled());
    list->click();
    QWidget *first = main.screenInstance(QStringLiteral("TfrmBLXX_CX"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(main.RzPageControl1->tabText(0), QStringLiteral("调查询问笔录查询"));
    EXPECT_EQ(main.RzPanel7->currentWidget(), first);
    // A docked screen is part of the main window, not a window of its own.
    EXPECT_FALSE(first->isWindow());
    EXPECT_TRUE(first->isVisible());

    main.screenButton(QStringLiteral("TfrmDASW_CX"))->click();
    EXPECT_EQ(main.RzPageControl1->tabText(0), QStringLiteral("收文管理"));
    list->click();
    // Going back to the list screen reuses the first instance, so the factory has run only once.
    EXPECT_EQ(screens.made.value(QStringLiteral("TfrmBLXX_CX")), 1);
    EXPECT_EQ(main.screenInstance(QStringLiteral("TfrmBLXX_CX")), first);
    EXPECT_EQ(main.RzPanel7->currentWidget(), first);
    EXPECT_EQ(main.RzPageControl1->tabText(0), QStringLiteral("调查询问笔录查询"));

    // The blank strip only puts the caption back.
    main.btnHome->click();
    EXPECT_EQ(main.RzPageControl1->tabText(0), QStringLiteral("首页"));
    EXPECT_EQ(main.RzPanel7->currentWidget(), first);

    // A closed screen frees itself; the next click makes a new one.
    main.screenInstance(QStringLiteral("TfrmDASW_CX"))->close();
    first->close();
    // The deletion is posted as a deferred delete. Flushing those events lets the main window see
    // that the screens are gone before the checks run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main.screenInstance(QStringLiteral("TfrmBLXX_CX")), nullptr);
    // With no docked screen left, the home picture comes back.
    EXPECT_EQ(main.RzPanel7->currentWidget(), main.Image2);
    list->click();
    EXPECT_EQ(screens.made.value(QStringLiteral("TfrmBLXX_CX")), 2);

    // An editor is a window of its own, opened once.
    main.screenButton(QStringLiteral("TfrmBLXX"))->click();
    // The second click brings back the open editor rather than making another.
    main.screenButton(QStringLiteral("TfrmBLXX"))->click();
    QWidget *editor = main.screenInstance(QStringLiteral("TfrmBLXX"));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isWindow());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(screens.made.value(QStringLiteral("TfrmBLXX")), 1);
    editor->close();
    // Hidden so no window stays shown after the test.
    main.hide();
}

TEST_F(MainWindowTest, EscAndEnterInADockedScreenReachNothing)
{
    FakeScreens screens;
    screens.widget(QStringLiteral("TfrmBLXX_CX"));
    MainWindow main(EditionKind::Network);
    main.show();
    main.screenButton(QStringLiteral("TfrmBLXX_CX"))->click();
    QWidget *docked = main.screenInstance(QStringLiteral("TfrmBLXX_CX"));
    ASSERT_NE(docked, nullptr);
    // A field and a search button inside the docked screen, to see whether keys reach them.
    auto *field = new QLineEdit(docked);
    auto *search = new QPushButton(QStringLiteral("查询"), docked);
    int searches = 0;
    QObject::connect(search, &QPushButton::clicked, [&searches] { ++searches; });
    field->setFocus();
    // Each key is sent both to the field and to the main window. None of them may press the search
    // button, close the window or raise the exit question.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(field, key);
        QTest::keyClick(&main, key);
    }
    EXPECT_TRUE(state.messages.shown().isEmpty()); // no exit question
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(searches, 0);
    main.hide();
}

TEST_F(MainWindowTest, IconButtonsLockAndHelp)
{
    // Records the paths the desktop is asked to open. Its answer member decides whether opening
    // reports success.
    RecordedDesktop desktop;
    FakeScreens screens;
    screens.dialog(QStringLiteral("TfrmXTSD"));
    {
        // Scoped so the network window is destroyed before the standalone one is built.
        MainWindow network(EditionKind::Network);
        EXPECT_FALSE(network.btnLock->isHidden());
        EXPECT_FALSE(network.btnPassword->isEnabled()); // not registered here
        // Each lock is a new window.
        network.btnLock->click();
        network.btnLock->click();
        // Two clicks make two modal windows, so every lock builds a new instance.
        EXPECT_EQ(screens.made.value(QStringLiteral("TfrmXTSD")), 2);
        // No help.chm exists yet, so this click opens sys/help.txt, the first path expected in
        // desktop.opened below.
        network.btnHelp->click();
    }
    MainWindow standalone(EditionKind::Standalone);
    EXPECT_TRUE(standalone.btnLock->isHidden());
    EXPECT_EQ(standalone.btnHelp->toolTip(), QStringLiteral("系统帮助"));
    // A help.chm in the data root wins over the shipped text.
    QFile chm(ProgramFolder() + QStringLiteral("help.chm"));
    ASSERT_TRUE(chm.open(QIODevice::WriteOnly));
    chm.close();
    standalone.btnHelp->click();
    // The first path comes from the network window's click, made before help.chm existed; the
    // second comes from this click.
    EXPECT_EQ(desktop.opened,
              (QStringList{ProgramFolder() + QStringLiteral("sys/help.txt"), ProgramFolder() + QStringLiteral("help.chm")}));
    // The shipped help text is not empty.
    EXPECT_TRUE(QFileInfo(desktop.opened.front()).size() > 0);

    // A desktop without a program for it: the help text in a window of the program's own;
    // without the text either, the message.
    desktop.answer = false;
    standalone.btnHelp->click();
    // The fallback is a child dialog named TextFileWindow that shows the help text.
    auto *help = standalone.findChild<QDialog *>(QStringLiteral("TextFileWindow"));
    ASSERT_NE(help, nullptr);
    QFile text(ProgramFolder() + QStringLiteral("sys/help.txt"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(help->findChild<QPlainTextEdit *>()->toPlainText(), QString::fromUtf8(text.readAll()));
    EXPECT_TRUE(state.messages.shown().isEmpty());
    // Deleting the dialog lets the next click start afresh.
    delete help;
    // With help.txt removed, only the empty help.chm is left. The desktop still refuses it, so the
    // message names that file.
    ASSERT_TRUE(text.remove());
    standalone.btnHelp->click();
    EXPECT_EQ(state.messages.lastText(), QStringLiteral("无法打开帮助文件 %1").arg(chm.fileName()));
}

TEST_F(MainWindowTest, ClosingAsksFirst)
{
    MainWindow main(EditionKind::Standalone);
    main.show();
    // The recorder answers Cancel to the exit question, so the close is refused.
    state.messages.answer(IdCancel);
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    ASSERT_EQ(state.messages.shown().size(), 1);
    const MessageRequest &question = state.messages.shown().front();
    EXPECT_EQ(question.text, QStringLiteral("您确定要退出本系统吗？"));
    EXPECT_EQ(question.caption, QStringLiteral("提示"));
    EXPECT_EQ(question.buttons, MsgButtons::OkCancel);
    // Answering Ok lets the close go through.
    state.messages.answer(IdOk);
    EXPECT_TRUE(main.close());
    EXPECT_FALSE(main.isVisible());
}

TEST_F(MainWindowTest, ALongUnitNameGetsASmallerFontAndMoreRoom)
{
    struct Case
    {
        QString name;
        int pointSize;
        int left;
    };
    const QString twenty = QStringLiteral("安全生产监督管理局执法监察支队第一大队"); // 19 characters, 38 bytes
    // The limit is 40 bytes, with each Chinese character counted as two. Twenty characters (40
    // bytes) stay at 24 points and x 560. One more ASCII letter makes 41 bytes and switches to 22
    // points at x 498.
    for (const Case &c : {Case{twenty + QStringLiteral("一"), 24, 560}, // 40 bytes
                          Case{twenty + QStringLiteral("一A"), 22, 498}, // 41 bytes
                          Case{QStringLiteral("XX市应急管理局"), 24, 560}}) {
        SCOPED_TRACE(c.name.toStdString());
        useUnit(c.name);
        // useUnit runs before the window is built, and a new window is made for each case.
        MainWindow main(EditionKind::Network);
        EXPECT_EQ(main.RzPanel8->text(), c.name);
        EXPECT_EQ(main.RzPanel8->font().pointSize(), c.pointSize);
        EXPECT_TRUE(main.RzPanel8->font().bold());
        EXPECT_EQ(main.RzPanel8->x(), c.left);
    }
}

TEST_F(MainWindowTest, TheBackgroundPictureChangesAndAMissingOneKeepsTheLast)
{
    MainWindow main(EditionKind::Standalone);
    // The background picture changes every ten seconds.
    EXPECT_EQ(main.Timer1->interval(), 10000);
    EXPECT_TRUE(main.Timer1->isActive());
    ASSERT_FALSE(main.Image2->pixmap().isNull());
    // Removes every picture the timer can pick, numbered 0 to 3.
    for (int n = 0; n < 4; ++n)
        QFile::remove(ProgramFolder() + QStringLiteral("sys/newbg%1.jpg").arg(n));
    const qint64 shown = main.Image2->pixmap().cacheKey();
    // A tick that finds no picture keeps the current pixmap (same cache key) and shows no message.
    main.Timer1Timer();
    EXPECT_EQ(main.Image2->pixmap().cacheKey(), shown);
    EXPECT_TRUE(state.messages.shown().isEmpty());
}

// What the windows show: every caption's characters have glyphs in the font that draws
// them, and a picture of each window is written (build/tests/shell/screenshots) for people
// to look at.
TEST_F(MainWindowTest, TheLoginAndMainWindowsShowTheirChineseCaptions)
{
    FakeScreens screens;
    screens.widget(QStringLiteral("TfrmBLXX_CX"));
    // Pictures are written to a screenshots folder in the working directory.
    const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    QStringList missing;
    // Records every non-space character that the widget's font, resolved for Simplified Chinese,
    // has no glyph for, together with its text and the font family.
    const auto check = [&missing](const QWidget *w, const QString &text) {
        const QRawFont font = QRawFont::fromFont(w->font(), QFontDatabase::SimplifiedChinese);
        for (const QChar c : text) {
            if (!c.isSpace() && !font.supportsCharacter(c))
                missing << QStringLiteral("%1 in \"%2\" (%3)").arg(c, text, font.familyName());
        }
    };
    const auto checkAll = [&check](const QWidget *window) {
        for (const QAbstractButton *b : window->findChildren<QAbstractButton *>())
            check(b, b->text());
        for (const QLabel *l : window->findChildren<QLabel *>())
            check(l, l->text());
    };

    // Both editions are checked, each at a fixed size.
    for (const bool network : {true, false}) {
        SCOPED_TRACE(network);
        std::unique_ptr<MainWindow> main(new MainWindow(network ? EditionKind::Network : EditionKind::Standalone));
        main->resize(1280, 800);
        main->show();
        // The network window with a docked screen, the standalone one at home.
        main->groupButton(1)->click();
        if (network)
            main->screenButton(QStringLiteral("TfrmBLXX_CX"))->click();
        main->groupButton(0)->click();
        QCoreApplication::processEvents();
        // The window keeps the requested size, so none of its content forces it to grow.
        EXPECT_EQ(main->size(), QSize(1280, 800)); // nothing in it asks for more room
        checkAll(main.get());
        // The tab caption is drawn by the tab widget, not by a button or label, so it is checked
        // separately.
        check(main->RzPageControl1, main->RzPageControl1->tabText(0));
        const QString file = folder + (network ? QStringLiteral("/TfrmMainNew.png") : QStringLiteral("/TfrmMainNew_bd.png"));
        EXPECT_TRUE(main->grab().save(file));
        main->hide();
    }

    LoginWindow login;
    login.show();
    QCoreApplication::processEvents();
    checkAll(&login);
    EXPECT_TRUE(login.grab().save(folder + QStringLiteral("/TfrmXTDL.png")));
    // All missing glyphs are reported together at the end.
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u'\n').toStdString();
}

// Runs once per edition; the world supplies the database whose rights tables are read.
class MainWindowRightsTest : public ::testing::TestWithParam<EditionKind>
{
protected:
    LoginWorld world{GetParam()};
};

TEST_P(MainWindowRightsTest, AdministrationItemsOpenOnlyWithTheRight)
{
    FakeScreens screens;
    QStringList adminScreens;
    QString granted; // the user management item
    // Registers a fake for every item in the 系统管理 group, with modal items as self-closing dialogs.
    // It also notes the items that need a right and the one with right code 0706.
    for (const MainMenuGroup &group : MainMenu(GetParam())) {
        for (const MainMenuItem &item : group.items) {
            if (group.title != QStringLiteral("系统管理"))
                continue;
            item.openAs == OpenAs::Modal ? screens.dialog(item.screen) : screens.widget(item.screen);
            if (!item.rightCode.isEmpty())
                adminScreens << item.screen;
            if (item.rightCode == QLatin1String("0706"))
                granted = item.screen;
        }
    }
    ASSERT_FALSE(granted.isEmpty());
    // Only the network edition keeps grants: 0102 gets 0706, plus a grant of 0701 whose CDXX row
    // is then marked invalid.
    if (world.network()) {
        world.exec(QStringLiteral("INSERT INTO YHQX (YHBH, CDBH) VALUES ('0102', '0706')"));
        // A grant of an item that is no longer valid gives nothing.
        world.exec(QStringLiteral("INSERT INTO YHQX (YHBH, CDBH) VALUES ('0102', '0701')"));
        world.exec(QStringLiteral("UPDATE CDXX SET SFYX = 0 WHERE CDBH = '0701'"));
    }

    struct Case
    {
        QString user;
        QStringList opens; // the administration screens the user may open
    };
    // admin may open every right-bound item and 0101 none. 0102 may open only the granted item,
    // and only on the network.
    const QList<Case> cases = {
        {QStringLiteral("admin"), adminScreens},
        {QStringLiteral("0101"), {}},
        {QStringLiteral("0102"), world.network() ? QStringList{granted} : QStringList{}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.user.toStdString());
        Session().CurrentUserNo = c.user;
        screens.made.clear();
        // Each window is built after the session user is set, so it reflects that user's rights.
        std::unique_ptr<MainWindow> main(new MainWindow(world.network() ? EditionKind::Network : EditionKind::Standalone));
        for (const QString &screen : std::as_const(adminScreens)) {
            SCOPED_TRACE(screen.toStdString());
            QPushButton *button = main->screenButton(screen);
            // A button without the right is disabled, and clicking it makes nothing.
            EXPECT_EQ(button->isEnabled(), c.opens.contains(screen));
            button->click();
            EXPECT_EQ(screens.made.value(screen), c.opens.contains(screen) ? 1 : 0);
        }
        // The standalone unit settings are the user's own.
        if (!world.network()) {
            // The standalone unit settings item opens for every user; its empty right code keeps
            // it out of the screens checked above.
            main->screenButton(QStringLiteral("TfrmDWSZ_bd"))->click();
            EXPECT_EQ(screens.made.value(QStringLiteral("TfrmDWSZ_bd")), 1);
        }
    }
}

// Each edition runs once, with test names taken from editionName.
INSTANTIATE_TEST_SUITE_P(Editions, MainWindowRightsTest, ::testing::Values(EditionKind::Network, EditionKind::Standalone),
                         editionName);
