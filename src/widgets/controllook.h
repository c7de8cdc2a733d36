#pragma once

#include <QColor>

class QWidget;

namespace bilu {

// The background of a control that cannot be edited now: a light blue.
inline QColor ReadOnlyColour()
{
    return QColor(0xD6, 0xE7, 0xFF);
}

// Editable look: date pickers and drop-down lists get the window colour and are enabled,
// check boxes are enabled, edit boxes and memos get the window colour and become writable.
// Other controls stay as they are.
void EnableEditControl(QWidget *control);
// Read-only look: the same controls get ReadOnlyColour() and are disabled (date pickers,
// drop-down lists, check boxes) or made read-only (edit boxes, memos).
void DisableEditControl(QWidget *control);

// Keeps the window above all others (or stops doing so) without moving or resizing it.
void SetStayOnTop(QWidget *form, bool on);

} // namespace bilu
