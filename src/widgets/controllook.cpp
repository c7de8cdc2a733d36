/*
 * Switches edit controls between an editable and a read-only look. It sets palette colours and, by
 * widget type, either enables the control or makes it read-only. It also toggles a window's
 * stay-on-top flag while keeping the window's geometry.
 */
#include "widgets/controllook.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace bilu {
namespace {

// Paints the control's field in the colour whether it is enabled or not, so the
// read-only blue shows on disabled lists too.
void setFieldColour(QWidget *control, const QColor &colour, bool buttonToo)
{
    QPalette palette = control->palette();
    // All three colour groups get the colour, because a disabled control paints from the Disabled
    // group.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, colour);
        if (buttonToo)
            palette.setColor(group, QPalette::Button, colour);
    }
    control->setPalette(palette);
}

QColor windowColour(const QWidget *control)
{
    // Taken from the application palette for that widget, not from the widget's own palette, which
    // setFieldColour may already have tinted. Enabling therefore restores the usual colour.
    return QApplication::palette(control).color(QPalette::Active, QPalette::Base);
}

void applyLook(QWidget *control, bool editable)
{
    // The colour is computed only for the types that get one; check boxes skip it.
    const auto colour = [&] { return editable ? windowColour(control) : ReadOnlyColour(); };
    if (qobject_cast<QDateTimeEdit *>(control)) {
        setFieldColour(control, colour(), false);
        control->setEnabled(editable);
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        setFieldColour(combo, colour(), !combo->isEditable());
        combo->setEnabled(editable);
    } else if (qobject_cast<QCheckBox *>(control)) {
        control->setEnabled(editable);
    } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        setFieldColour(edit, colour(), false);
        edit->setReadOnly(!editable);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
        setFieldColour(memo, colour(), false);
        memo->setReadOnly(!editable);
    } else if (auto *rich = qobject_cast<QTextEdit *>(control)) {
        setFieldColour(rich, colour(), false);
        rich->setReadOnly(!editable);
    }
}

} // namespace

void EnableEditControl(QWidget *control)
{
    if (control)
        applyLook(control, true);
}

void DisableEditControl(QWidget *control)
{
    if (control)
        applyLook(control, false);
}

void SetStayOnTop(QWidget *form, bool on)
{
    if (!form || form->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    if (!form->isVisible()) {
        // Nothing to keep: a window not shown yet is placed as it is shown.
        form->setWindowFlag(Qt::WindowStaysOnTopHint, on);
        return;
    }
    // The geometry is saved first because changing the flag hides a shown window. The window is
    // then put back where it was and shown again.
    const QRect geometry = form->geometry();
    form->setWindowFlag(Qt::WindowStaysOnTopHint, on); // hides the window
    form->setGeometry(geometry);
    form->show();
}

} // namespace bilu
