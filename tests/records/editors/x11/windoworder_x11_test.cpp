// Which window the officer sees under a window manager: a 修改 clicked twice in a record
// list (a double click) opens the editor and refuses the second opening in a message box;
// once the box is gone the editor is in front of the main window, the active window.
#include "records/lists/list_fixture.h"

#include "app/screens.h"
#include "services/messages.h"
#include "shell/mainwindow.h"
#include "widgets/screenregistry.h"

#include "support/window_stacking.h"

#include <QMessageBox>
#include <QTableView>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace bilu;
using test::above;

namespace {

// A bound reached only on a fault, long enough for a loaded machine.
constexpr int Wait = 20000;

class WindowOrder : public ::testing::TestWithParam<EditionKind>
{
};

} // namespace

TEST_P(WindowOrder, ARefusedSecondOpeningBringsTheEditorForward)
{
    const KindDescription &kind = InspectionKind();
    test::ListSession s(kind, GetParam());
    s.add({QStringLiteral("记录01")});
    // The program's screens, for this test alone.
    const QStringList before = RegisteredScreenNames();
    RegisterProgramScreens();
    const auto forget = qScopeGuard([&] {
        for (const QString &name : RegisteredScreenNames()) {
            if (!before.contains(name))
                UnregisterScreen(name);
        }
    });
    const bool network = GetParam() == EditionKind::Network;
    auto main = std::make_unique<MainWindow>(GetParam());
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), Wait));
    main->screenButton(kind.listScreen() + (network ? QString() : QStringLiteral("_bd")))->click();
    auto *list = main->findChild<RecordListWindow *>();
    ASSERT_TRUE(list);
    QTRY_COMPARE_WITH_TIMEOUT(list->rows()->rowCount(), 1, Wait);
    // The officer clicks the row, then 修改.
    const QModelIndex row = list->rows()->index(0, 0);
    list->DBGrid->setCurrentIndex(row);
    emit list->DBGrid->clicked(row);
    QAbstractButton *edit = list->button(QStringLiteral("btnEdit"));

    edit->click();
    const QPointer<RecordEditorWindow> editor = EditorRegistry::window(kind, GetParam());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.data(), Wait));
    EXPECT_TRUE(QTest::qWaitFor([&] { return above(editor, main.get()); }, Wait));

    // The second click, in the window system's own message box, which the officer closes
    // with Enter once it is the active window.
    setMessagePresenter(nullptr);
    QString shown;
    QTimer officer;
    QObject::connect(&officer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!shown.isEmpty() || !box || QApplication::activeWindow() != box)
            return;
        shown = box->text();
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    });
    officer.start(50);
    edit->click();
    officer.stop();
    setMessagePresenter(&s.state.messages);
    EXPECT_EQ(shown, QStringLiteral("请先关闭笔录制作窗口！"));

    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == editor; }, Wait));
    EXPECT_TRUE(QTest::qWaitFor([&] { return above(editor, main.get()); }, Wait));
    EXPECT_EQ(EditorRegistry::window(kind, GetParam()), editor);
    delete editor.data();
    main.reset();
}

INSTANTIATE_TEST_SUITE_P(Editions, WindowOrder, ::testing::Values(EditionKind::Network, EditionKind::Standalone),
                         [](const auto &info) { return test::editionName(info.param).toStdString(); });
