// The wheel over list, date, time and number boxes, offscreen: wheel turns delivered to the
// window as the window system delivers them (from the box under the pointer to its parents).
#include "wheel_panel.h"

#include <QSpontaneKeyEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

using namespace bilu;
using test::WheelPanel;

namespace {

// One wheel step down the page (towards the officer) with the pointer on the widget's centre.
void turnWheelDown(QWidget *over)
{
    QWidget *window = over->window();
    const QPoint centre = over->rect().center();
    QWheelEvent wheel(over->mapTo(window, centre), over->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(window->windowHandle(), &wheel);
}

class BoxWheel : public ::testing::TestWithParam<test::WheelBox>
{
};

} // namespace

TEST_P(BoxWheel, AnUnfocusedBoxScrollsThePanelAFocusedOneChanges)
{
    WheelPanel p(GetParam());
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.window.get()));
    p.text->setFocus();
    const QString value = test::boxValue(p.box);
    const int top = p.bar()->value();

    turnWheelDown(p.box);
    EXPECT_EQ(test::boxValue(p.box), value);
    EXPECT_GT(p.bar()->value(), top);
    EXPECT_TRUE(p.text->hasFocus()) << "the wheel took the focus to " << QApplication::focusWidget()->metaObject()->className();

    p.scroll->ensureWidgetVisible(p.box, 0, 100);
    p.box->setFocus();
    const int at = p.bar()->value();
    turnWheelDown(p.box);
    EXPECT_NE(test::boxValue(p.box), value);
    EXPECT_EQ(p.bar()->value(), at);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BoxWheel, ::testing::ValuesIn(test::WheelBoxes), test::wheelBoxName);

// A table's cell editor left open on a row the officer is not editing leaves the wheel to the
// table; the one the officer is editing has the focus and changes.
TEST(BoxWheelInTables, OnlyTheEditedCellChanges)
{
    QStandardItemModel model(40, 1);
    for (int row = 0; row < model.rowCount(); ++row)
        model.setData(model.index(row, 0), 50);
    QTableView table;
    table.setModel(&model);
    table.resize(240, 200);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&table));

    const QModelIndex idle = model.index(1, 0);
    table.openPersistentEditor(idle);
    table.setFocus();
    turnWheelDown(table.indexWidget(idle));
    EXPECT_GT(table.verticalScrollBar()->value(), 0);
    EXPECT_EQ(qobject_cast<QSpinBox *>(table.indexWidget(idle))->value(), 50);
    table.closePersistentEditor(idle);
    EXPECT_EQ(model.data(idle).toInt(), 50);

    table.scrollToTop();
    const QModelIndex edited = model.index(2, 0);
    table.setCurrentIndex(edited);
    table.edit(edited);
    auto *editor = qobject_cast<QSpinBox *>(table.indexWidget(edited));
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->hasFocus());
    turnWheelDown(editor);
    EXPECT_EQ(editor->value(), 49);
    EXPECT_EQ(table.verticalScrollBar()->value(), 0);
}
