#pragma once

class QWidget;

namespace bilu {

// Moves a window so that it is centred over another window (its frame), or over the
// available area of its screen when there is none.
void CentreWindow(QWidget *window, const QWidget *over);

} // namespace bilu
