#pragma once

#include <QRect>

#include <functional>

namespace bilu::test {

// Runs `open`, which shows a modal window (a message box, a dialog), and returns that
// window's frame as the window manager shows it: once the frame lies inside `area`, or as
// it stands when `wait` milliseconds have run out. The window is closed then, as with Esc.
QRect FrameOfModal(const std::function<void()> &open, const QRect &area, int wait);

} // namespace bilu::test
