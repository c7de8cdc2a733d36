#pragma once

class QWidget;

namespace bilu {

// Where the program's windows stand: one rule for every message box, dialog and form.
//
// Places a window that is being shown (call it from its showEvent, or later): centred over
// `over` where that window is shown and placed, else centred on the screen; in every case
// wholly inside the available area of the screen (`over`'s, else the window's own), its top
// left corner kept inside where the window is larger than the area. A frame the window
// manager has not drawn yet is guessed, and the window is moved inside again once the real
// frame is known.
void PlaceWindow(QWidget *window, const QWidget *over);

// True when `window` is shown apart from the modal window that is up (a picker, a dialog):
// input to it is blocked, and the window manager may keep it under the modal window.
bool IsApartFromModalWindow(const QWidget *window);

// The rules applied as every window of the program is shown, whoever shows it:
// - a window shown while a modal window is up stands over that window: it takes input, and
//   the window manager keeps it above the modal window and the window under that (an
//   editor filling the screen otherwise stays above every window but its own);
// - a dialog its own code has not placed (moved, sized, maximised) is placed by PlaceWindow
//   over the window of its parent, else the active window.
// Programs with widgets install them once at start.
void InstallWindowPlacement();

} // namespace bilu
