#pragma once

namespace bilu {

// The wheel changes a list, date, time or number box only while the box has the keyboard
// focus; over any other box it scrolls the panel or list under it, so that scrolling a form
// never changes what the pointer passes over. A wheel no longer gives such a box the focus.
// Programs with widgets call it once at start, before they make any window.
void InstallBoxWheelRule();

} // namespace bilu
