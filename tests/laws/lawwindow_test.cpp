// The record editors' law window: one per edition, shared, shown again rather than
// opened twice.
#include "records/editors/editor_fixture.h"

#include "app/screens.h"
#include "laws/lawviewer.h"
#include "shell/mainwindow.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

using namespace bilu;

// BILU_BOTH_EDITIONS runs these tests for the network and the standalone edition.
class LawWindow : public ::testing::TestWithParam<EditionKind>
{
};

TEST_P(LawWindow, TheEditorsButtonShowsTheOneLawWindowOfItsEdition)
{
    test::EditorSession session(GetParam());
    RegisterProgramScreens();
    RecordEditorWindow *editor = session.open();
    auto *button = qobject_cast<QPushButton *>(editor->widget(QStringLiteral("btnfgcx")));
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isEnabled());
    // The law window's object name depends on the edition: the standalone one carries the _bd
    // suffix.
    const QString name = GetParam() == EditionKind::Network ? QStringLiteral("frmFLCXVS") : QStringLiteral("frmFLCXVS_bd");
    // Collects the top-level law windows with that name, so the test can count duplicates.
    const auto windows = [&name] {
        QList<LawSearchWindow *> found;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *laws = qobject_cast<LawSearchWindow *>(w); laws && w->objectName() == name)
                found << laws;
        }
        return found;
    };

    button->click();
    ASSERT_EQ(windows().size(), 1);
    // A QPointer turns null when the window is deleted, which shows that closing frees it.
    QPointer<LawSearchWindow> window = windows().first();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("法律法规条文查询"));
    // The window has no parent, so it is not tied to the editor's lifetime.
    EXPECT_FALSE(window->parent());

    // Pressed again, also when minimised: the same window, restored.
    window->showMinimized();
    button->click();
    EXPECT_EQ(windows(), QList<LawSearchWindow *>{window.data()});
    EXPECT_FALSE(window->isMinimized());

    // Closed, it is freed; the next press makes a new one.
    window->close();
    // Closing only schedules the deletion, so deferred deletes are flushed before the pointer is
    // checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    button->click();
    ASSERT_EQ(windows().size(), 1);
    // The second window is closed and freed here, so none lingers into the next test run.
    windows().first()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_P(LawWindow, TheMainWindowsOpenTheLawScreens)
{
    test::EditorSession session(GetParam());
    RegisterProgramScreens();
    const bool network = GetParam() == EditionKind::Network;
    std::unique_ptr<MainWindow> main;
    if (network)
        main = std::make_unique<MainWindow>(EditionKind::Network);
    else
        main = std::make_unique<MainWindow>(EditionKind::Standalone);
    // The standalone edition's screen names carry the _bd suffix.
    const QString suffix = network ? QString() : QStringLiteral("_bd");
    EXPECT_TRUE(main->screenButton(QStringLiteral("TfrmFLFG_GL") + suffix)->isEnabled());
    QPushButton *search = main->screenButton(QStringLiteral("TfrmFLCXV") + suffix);
    ASSERT_TRUE(search->isEnabled());
    search->click();
    EXPECT_EQ(main->RzPageControl1->tabText(0), QStringLiteral("法规查询"));
    EXPECT_TRUE(qobject_cast<DockedLawSearch *>(main->RzPanel7->currentWidget()));
    // Only the standalone main window is checked for the case screen.
    if (!network) {
        main->screenButton(QStringLiteral("TfrmLACXV"))->click();
        EXPECT_EQ(main->RzPageControl1->tabText(0), QStringLiteral("类案指导"));
        EXPECT_TRUE(qobject_cast<DockedCaseSearch *>(main->RzPanel7->currentWidget()));
    }
}

BILU_BOTH_EDITIONS(LawWindow);
