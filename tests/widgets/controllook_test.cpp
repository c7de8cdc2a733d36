// The editable and read-only looks of input controls, and stay-on-top windows.
#include "widgets/controllook.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSpinBox>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace bilu;

namespace {

// Reports read-only only for line edits, plain and rich text edits and any QAbstractSpinBox, which
// includes QDateEdit. Every other widget counts as not read-only, so combo boxes and check boxes
// are judged through isEnabled alone.
bool isReadOnly(QWidget *w)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->isReadOnly();
    if (auto *e = qobject_cast<QPlainTextEdit *>(w))
        return e->isReadOnly();
    if (auto *e = qobject_cast<QTextEdit *>(w))
        return e->isReadOnly();
    if (auto *e = qobject_cast<QAbstractSpinBox *>(w))
        return e->isReadOnly();
    return false;
}

// Each row states how DisableEditControl must treat one kind of control: turned off, or left
// enabled but read-only, and whether its Base colour is repainted. EnableEditControl must then
// undo all of it on the same widget.
TEST(ControlLook, EachKindOfControlTakesItsLook)
{
    // Re-enabled coloured controls are expected to show the application's Base colour again, so
    // the test checks a restore rather than a fixed colour.
    const QColor window = QApplication::palette().color(QPalette::Base);
    struct Case
    {
        const char *kind;
        std::function<QWidget *()> make;
        // True when the control is switched off with the enabled state rather than made read-only.
        bool disabledWhenReadOnly;
        // True when the control stays enabled but refuses edits.
        bool readOnlyWhenReadOnly;
        // Whether the Base colour of the control's palette is repainted; uncoloured kinds must
        // keep their palette unchanged.
        bool coloured;
    };
    const Case cases[] = {
        {"date picker", [] { return new QDateEdit; }, true, false, true},
        {"drop-down list", [] { return new QComboBox; }, true, false, true},
        {"check box", [] { return new QCheckBox; }, true, false, false},
        {"edit box", [] { return new QLineEdit; }, false, true, true},
        {"memo", [] { return new QPlainTextEdit; }, false, true, true},
        {"rich memo", [] { return new QTextEdit; }, false, true, true},
    };
    for (const Case &c : cases) {
        // The widget has no parent, so the unique_ptr frees it at the end of each case.
        std::unique_ptr<QWidget> control(c.make());
        // The palette as created is the reference that uncoloured kinds must still have after both
        // calls.
        const QPalette before = control->palette();

        DisableEditControl(control.get());
        EXPECT_EQ(control->isEnabled(), !c.disabledWhenReadOnly) << c.kind;
        EXPECT_EQ(isReadOnly(control.get()), c.readOnlyWhenReadOnly) << c.kind;
        if (c.coloured) {
            // The blue shows whether the control is disabled or only read-only.
            for (auto group : {QPalette::Active, QPalette::Disabled})
                EXPECT_EQ(control->palette().color(group, QPalette::Base), QColor(0xD6, 0xE7, 0xFF)) << c.kind;
        } else {
            // A check box is disabled without any palette change.
            EXPECT_EQ(control->palette(), before) << c.kind;
        }

        // Enabling must clear both the disabled and the read-only state, whichever one Disable
        // used.
        EnableEditControl(control.get());
        EXPECT_TRUE(control->isEnabled()) << c.kind;
        EXPECT_FALSE(isReadOnly(control.get())) << c.kind;
        if (c.coloured)
            EXPECT_EQ(control->palette().color(QPalette::Base), window) << c.kind;
        else
            EXPECT_EQ(control->palette(), before) << c.kind;
    }
}

// A label and a plain QSpinBox are not handled. After DisableEditControl they stay enabled, not
// read-only, and keep the same palette, even though a QDateEdit, also a spin box, is handled.
TEST(ControlLook, OtherControlsStayAsTheyAre)
{
    for (QWidget *control : std::initializer_list<QWidget *>{new QLabel(QStringLiteral("姓名")), new QSpinBox}) {
        // Both widgets already exist when the list is built; owner frees each one as its iteration
        // ends.
        std::unique_ptr<QWidget> owner(control);
        const QPalette palette = control->palette();
        DisableEditControl(control);
        EXPECT_TRUE(control->isEnabled());
        EXPECT_FALSE(isReadOnly(control));
        EXPECT_EQ(control->palette(), palette);
    }
}

// Changing a shown window's flags in Qt hides it and may move it. SetStayOnTop must leave the
// window visible and at the same rectangle, both when it sets the flag and when it clears it.
TEST(ControlLook, StayOnTopKeepsPlaceAndVisibility)
{
    QWidget form;
    // The rectangle is set before the first show, so later checks compare against known numbers.
    form.setGeometry(120, 90, 300, 200);
    form.show();

    SetStayOnTop(&form, true);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.geometry(), QRect(120, 90, 300, 200));

    SetStayOnTop(&form, false);
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.geometry(), QRect(120, 90, 300, 200));
}

// A window not shown yet has no place to keep: it is placed as it is shown, as every dialog
// is (in the middle of the screen here), not left where a window stands before it is placed.
TEST(ControlLook, StayOnTopBeforeTheFirstShowLeavesThePlacingToTheShow)
{
    QDialog form;
    form.resize(300, 200);
    SetStayOnTop(&form, true);
    form.show();
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The frame's centre must lie near the centre of the screen's available area. For example, an
    // offset of (15, -20) has a Manhattan length of 35 and passes the 40-pixel limit.
    const QPoint offset = form.frameGeometry().center() - form.screen()->availableGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 40) << offset.x() << "," << offset.y();
}

} // namespace
