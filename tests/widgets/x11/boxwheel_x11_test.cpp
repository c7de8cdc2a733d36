// The wheel over list, date, time and number boxes as the X server delivers it under a
// window manager: an unfocused box leaves it to the panel, a focused one changes, and an
// open list's popup scrolls its entries.
#include "../wheel_panel.h"

#include "support/x11_pointer.h"

#include <QAbstractItemView>
#include <QTest>

using namespace bilu;
using test::turnWheelOver;
using test::WheelPanel;

namespace {

// A bound reached only on a fault, long enough for a loaded machine.
constexpr int Wait = 20000;

class BoxWheelUnderX11 : public ::testing::TestWithParam<test::WheelBox>
{
};

} // namespace

TEST_P(BoxWheelUnderX11, AnUnfocusedBoxScrollsThePanelAFocusedOneChanges)
{
    WheelPanel p(GetParam());
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.window.get(), Wait));
    p.text->setFocus();
    const QString value = test::boxValue(p.box);
    const int top = p.bar()->value();

    turnWheelOver(p.box, -1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.bar()->value() > top; }, Wait));
    EXPECT_EQ(test::boxValue(p.box), value);
    EXPECT_TRUE(p.text->hasFocus());

    p.scroll->ensureWidgetVisible(p.box, 0, 100);
    p.box->setFocus();
    const int at = p.bar()->value();
    turnWheelOver(p.box, -1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return test::boxValue(p.box) != value; }, Wait));
    EXPECT_EQ(p.bar()->value(), at);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BoxWheelUnderX11, ::testing::ValuesIn(test::WheelBoxes), test::wheelBoxName);

// The list an officer opened scrolls its entries under the wheel; nothing is chosen.
TEST(BoxWheelUnderX11Popup, AnOpenListScrollsItsEntries)
{
    WheelPanel p(test::WheelBoxes[0]);
    auto *list = qobject_cast<QComboBox *>(p.box);
    for (int i = 1; i <= 100; ++i)
        list->addItem(QStringLiteral("民族%1").arg(i));
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.window.get(), Wait));
    list->setFocus();
    list->showPopup();
    QAbstractItemView *entries = list->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(entries->window(), Wait));
    entries->scrollToTop();
    const int top = entries->verticalScrollBar()->value();
    const int panel = p.bar()->value();

    turnWheelOver(entries->viewport(), -2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return entries->verticalScrollBar()->value() > top; }, Wait));
    EXPECT_TRUE(entries->isVisible());
    EXPECT_EQ(list->currentText(), QStringLiteral("专科"));
    EXPECT_EQ(p.bar()->value(), panel);
    list->hidePopup();
}
