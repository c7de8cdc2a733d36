// Which window the officer sees under a window manager: a 修改 clicked twice in a record
// list (a double click) opens the editor and refuses the second opening in a message box;
// once the box is gone the editor is in front of the main window, the active window. A
// window opened from a picker over the editor (a template's text) comes in front of both.
#include "records/lists/list_fixture.h"

#include "app/screens.h"
#include "admin/searchbar.h"
#include "records/editors/templatepanel.h"
#include "services/messages.h"
#include "shell/mainwindow.h"
#include "templates/templatepicker.h"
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

// 查看 in the question template picker of an editor filling the screen: the template's text
// comes in front of the editor and the picker, as the active window, at once; and again
// from the next picker when the officer left it open behind the editor.
TEST(WindowOrderUnderX11, ATemplateViewedFromTheEditorsPickerComesForward)
{
    test::EditorSession s(EditionKind::Network);
    execSql(s.db(),
            QStringLiteral("INSERT INTO thmb (LBBH, MBBH, MBMC, MBNR, YHBH, SFYX, MRBJ, SFGK) "
                           "VALUES ('01', '019901', '现场检查提问', ?, 'admin', 1, 0, 1)"),
            {QStringLiteral("问：你好？\r\n答：好。")});
    const QPointer<RecordEditorWindow> editor = s.open(InspectionKind());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.data(), Wait));

    // The officer, once the picker is up: 查询, the first row, 查看(V); then leaves the picker.
    struct Seen { bool viewed = false, active = false, inFront = false; };
    QList<Seen> seen;
    QPointer<TemplateTextViewer> viewer;
    QTimer officer;
    QObject::connect(&officer, &QTimer::timeout, [&] {
        auto *picker = qobject_cast<QuestionTemplatePicker *>(QApplication::activeModalWidget());
        if (!picker || QApplication::activeWindow() != picker || picker->property("seen").toBool())
            return;
        picker->setProperty("seen", true);
        QTest::mouseClick(picker->searchBar->btnLogin, Qt::LeftButton);
        picker->DBGrid->setCurrentIndex(picker->listModel()->index(0, 0));
        QTest::mouseClick(picker->btnXG, Qt::LeftButton);
        viewer = QuestionTemplatePicker::viewer();
        Seen now;
        now.viewed = viewer;
        if (viewer) {
            now.active = QTest::qWaitFor([&] { return QApplication::activeWindow() == viewer; }, Wait);
            now.inFront = QTest::qWaitFor([&] { return above(viewer, picker) && above(viewer, editor); }, Wait);
        }
        seen << now;
        picker->reject();
    });
    officer.start(50);
    for (int round = 0; round < 2; ++round) {
        editor->templates()->FlatButton1->click();
        ASSERT_EQ(seen.size(), round + 1);
        EXPECT_TRUE(seen[round].viewed) << round;
        EXPECT_TRUE(seen[round].active) << round;
        EXPECT_TRUE(seen[round].inFront) << round;
        // The officer goes back to the editor; the text stays open behind it.
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.data(), Wait));
        ASSERT_TRUE(viewer && viewer->isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return above(editor, viewer); }, Wait));
    }
    officer.stop();
    delete viewer.data();
}
