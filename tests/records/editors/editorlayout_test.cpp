// The editor window's information panel on the screens officers use: its rows fit, so every
// ">" shows without scrolling sideways.
#include "editor_fixture.h"

#include "records/editors/conversationedit.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace bilu;

namespace {

class EditorPanel : public ::testing::TestWithParam<test::KindEdition>
{
};

} // namespace

TEST_P(EditorPanel, EveryButtonShowsWithoutScrollingSideways)
{
    const test::KindEdition k = GetParam();
    test::EditorSession session(k.edition);
    RecordEditorWindow *w = session.open(k.kind());
    QWidget *panel = w->widget(QStringLiteral("Panel4"));
    auto *scroll = panel->findChild<QScrollArea *>();
    ASSERT_TRUE(scroll);
    // The ">" buttons (the standalone survey has none: its officers are lists).
    QStringList buttons;
    for (const FieldDescription *f : k.kind().fields()) {
        if (f->present[k.edition] && !f->hidden && !f->button[k.edition].isEmpty())
            buttons << f->button[k.edition];
    }

    for (const QSize screen : {QSize(1366, 768), QSize(1600, 1000), QSize(1920, 1080)}) {
        SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        w->setGeometry(QRect(QPoint(0, 0), screen));
        QApplication::processEvents();
        EXPECT_GE(panel->width(), 337);
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        EXPECT_LE(w->form()->width(), scroll->viewport()->width());
        for (const QString &name : buttons) {
            auto *button = qobject_cast<QAbstractButton *>(w->widget(name));
            ASSERT_TRUE(button) << name.toStdString();
            const QRect shown(button->mapTo(scroll->viewport(), QPoint(0, 0)), button->size());
            EXPECT_GE(shown.left(), 0) << name.toStdString();
            EXPECT_LE(shown.right(), scroll->viewport()->width() - 1) << name.toStdString();
        }
        // The conversation keeps the most of the window.
        EXPECT_GT(w->conversation()->width(), screen.width() / 2);
    }
}

BILU_ALL_EDITOR_KINDS(EditorPanel);
