#pragma once

class QWidget;

namespace bilu {

// In the login window and the dialogs, Enter in an edit or check box moves the focus to
// the next control instead of pressing the default button.
void MoveFocusOnEnter(QWidget *control);

} // namespace bilu
