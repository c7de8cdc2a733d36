#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace bilu {

// A field's caption; maroon marks the fields the register calls important.
QLabel *FieldLabel(const QString &text, QWidget *parent, bool important = false);

// The search boxes' row count "edttk": digits only, initially "10", right-aligned.
QLineEdit *NewRowCountEdit(QWidget *parent);

// A flat tool button of the docked screens (no default-button role), with its hint.
QPushButton *NewFlatButton(const QString &text, const char *name, QWidget *parent, const QString &hint = QString());

// Closes the window once control is back in its event loop: a screen whose query failed
// during its creation or a click closes without pulling itself from under the caller.
void CloseWhenIdle(QWidget *window);

} // namespace bilu
