// The wheel over an editor's information panel under a window manager: the panel scrolls
// and no list, date or time it passes under the pointer changes; a list the officer has put
// the focus in changes as before.
#include "../editor_fixture.h"

#include "records/editors/conversationedit.h"

#include "support/x11_pointer.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace bilu;
using test::EditorSession;

namespace {

// A bound reached only on a fault, long enough for a loaded machine.
constexpr int Wait = 20000;

// What the panel would save, field by field.
QStringList shown(const RecordForm *form)
{
    QStringList texts;
    for (const RecordSnapshot::Field &field : form->snapshotFields(true))
        texts << field.objectName + u'=' + field.text;
    return texts;
}

class PanelWheel : public ::testing::TestWithParam<EditionKind>
{
};

} // namespace

TEST_P(PanelWheel, ScrollingThePanelChangesNothingOnIt)
{
    EditorSession session(GetParam());
    RecordEditorWindow *w = session.open(InquiryKind());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w, Wait));
    RecordForm *form = w->form();
    auto *scroll = qobject_cast<QScrollArea *>(form->parentWidget()->parentWidget());
    ASSERT_TRUE(scroll);
    QScrollBar *bar = scroll->verticalScrollBar();
    // A panel as high as a laptop's screen leaves room to scroll.
    w->resize(w->width(), 600);
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->maximum() > 100; }, Wait));
    QComboBox *education = form->combo(QStringLiteral("cmbXL"));
    ASSERT_TRUE(education);
    form->selectText(QStringLiteral("cmbXL"), QStringLiteral("专科"));
    ASSERT_EQ(education->currentText(), QStringLiteral("专科"));
    ASSERT_GT(education->count(), 1);

    // The officer types the conversation, rests the pointer on 文化程度 and scrolls the panel
    // down; the lists below pass under the pointer.
    w->conversation()->setFocus();
    bar->setValue(0);
    scroll->ensureWidgetVisible(education);
    const QStringList before = shown(form);
    test::movePointerOnto(education);
    for (int turn = 0; turn < 6 && bar->value() < bar->maximum(); ++turn) {
        const int at = bar->value();
        test::turnWheel(-1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() > at; }, Wait)) << "turn " << turn;
    }
    EXPECT_EQ(shown(form), before);
    EXPECT_TRUE(w->conversation()->hasFocus());

    // Put into 文化程度, the wheel chooses its next entry and the panel stays.
    scroll->ensureWidgetVisible(education);
    education->setFocus();
    const int at = bar->value();
    test::turnWheelOver(education, -1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return education->currentText() != QStringLiteral("专科"); }, Wait));
    EXPECT_EQ(education->currentIndex(), education->findText(QStringLiteral("专科")) + 1);
    EXPECT_EQ(bar->value(), at);

    session.state.messages.answer(IdOk);
    w->close();
}

BILU_BOTH_EDITIONS(PanelWheel);
