#pragma once

class QLineEdit;

namespace bilu {

// The edit takes digits only, however text arrives (typed, pasted, dropped, committed by
// an input method): any other character refuses the whole change.
void AcceptDigitsOnly(QLineEdit *edit);

} // namespace bilu
