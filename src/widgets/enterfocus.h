#pragma once

class QWidget;

namespace bilu {

// In the login window and the dialogs, Enter in an edit or check box moves the focus to
// the next control instead of pressing the default button. Multi-line boxes are left
// alone: there Enter starts a new line.
// With controlKeepsKey the control still receives the key (a memo's line break) before
// the focus moves on.
void MoveFocusOnEnter(QWidget *control, bool controlKeepsKey = false);

} // namespace bilu
