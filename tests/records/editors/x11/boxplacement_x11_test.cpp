// Where an editor's boxes and dialogs stand under a window manager, in the walk officers
// reported: a record's editor filling the screen, 打印笔录, the preview closed, then at once
// the close question of the editor's × or the password dialog of 加密. Each stands wholly
// inside the screen's available area.
#include "records/editors/editor_fixture.h"

#include "print/ui/previewwindow.h"
#include "records/editors/conversationedit.h"
#include "services/messages.h"
#include "support/modal_frame.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

using namespace bilu;

namespace {

// A bound reached only on a fault, long enough for a loaded machine.
constexpr int Wait = 20000;

void click(const RecordEditorWindow *editor, const char *button)
{
    qobject_cast<QPushButton *>(editor->widget(QLatin1String(button)))->click();
}

} // namespace

TEST(EditorPlacementUnderX11, BoxesRightAfterAPreviewClosesStandInsideTheScreen)
{
    test::EditorSession s(EditionKind::Standalone);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    RecordEditorWindow *editor = s.open(InspectionKind());
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor, Wait));
    editor->form()->setText(QStringLiteral("edtXM"), QStringLiteral("张三"));
    editor->conversation()->setPlainText(QStringLiteral("问：现场有何情况？\n答：二车间已停产。"));
    // The window system's own boxes.
    setMessagePresenter(nullptr);
    const auto scripted = qScopeGuard([&] { setMessagePresenter(&s.state.messages); });

    const struct { const char *what; std::function<void()> open; } modals[] = {
        {"close question", [&] { editor->close(); }},
        {"password dialog", [&] { click(editor, "FlatButton7"); }},
    };
    for (const auto &modal : modals) {
        SCOPED_TRACE(modal.what);
        // 打印笔录; the officer closes the preview once it shows.
        bool previewed = false;
        QTimer officer;
        QObject::connect(&officer, &QTimer::timeout, [&] {
            auto *preview = qobject_cast<PreviewWindow *>(QApplication::activeModalWidget());
            if (!preview || !preview->windowHandle()->isExposed())
                return;
            previewed = true;
            preview->close();
        });
        officer.start(50);
        click(editor, "btnPrint");
        officer.stop();
        ASSERT_TRUE(previewed);

        const QRect frame = test::FrameOfModal(modal.open, area, Wait);
        ASSERT_TRUE(frame.isValid());
        EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                          << frame.height();
    }
}
