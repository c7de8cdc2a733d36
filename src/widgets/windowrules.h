#pragma once

namespace bilu {

// The rules every window of the program follows, installed once at start, before any window
// is made, by the program and by the test mains alike: message boxes with the system's own
// buttons, the wheel left to the panel over boxes without the focus, and dialogs placed
// inside the screen and in front of a modal window.
void InstallWindowRules();

} // namespace bilu
