#pragma once

#include <functional>

class QWidget;

namespace bilu {

// Slow work a window waits for (a LibreOffice conversion of an export) runs on a thread of
// its own while the program keeps painting and answering. One such work runs at a time in
// the program.
//
// Runs `work` and returns once it ended. Meanwhile the window's events are processed, but
// the window (and any frame around it) refuses to close. Exceptions of `work` reach the
// caller. `work` must not touch widgets or the session: it gets what it needs by value.
void RunWhilePainting(QWidget *window, const std::function<void()> &work);

// True while such work runs.
bool BackgroundWorkRunning();

// A command that would start another one refuses: true, after telling the officer that an
// export is still being written.
bool RefuseWhileBackgroundWorkRuns(QWidget *parent);

} // namespace bilu
