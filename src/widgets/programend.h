#pragma once

class QWidget;

namespace bilu {

// When the officer ends the program (the main window's close, the lock screen's exit, a
// restore, ...), the windows that hold work are closed first, each through its own close,
// so that each asks, discards or finishes exactly as closing it alone does.

// A window's turn when the program ends.
enum class ClosingTurn {
    // Its close may ask and may be refused (a record editor): these close first, in the
    // order they were made, and a refusal keeps the program running.
    Asks,
    // Its close finishes work that must be complete when the program ends (a running
    // recording): these close once no window refused.
    Finishes,
};

// Gives a window its turn; a window loses it when it is destroyed.
void CloseAtProgramEnd(QWidget *window, ClosingTurn turn);

// Closes every window that has a turn, one after the other. False as soon as one stays
// open, which is then in front; the windows closed before it stay closed, each by its own
// consent. A window whose own modal dialog is open is not closed under it: the dialog comes
// forward and the result is false.
bool CloseWindowsForProgramEnd();

// Every ending the officer asks for: the windows close in turn and, when none stayed open,
// the program ends (ExitProgram). False when one stayed open: the program goes on.
bool EndProgramOnRequest();

} // namespace bilu
