#pragma once

class QKeyEvent;
class QLineEdit;
class QString;

namespace bilu {

// Number boxes: what the keyboard may type into them and what may reach them otherwise.
enum class NumberKeys {
    Digits,   // "0" to "9"
    Decimal,  // the same and one "."
};

// Whether a typed key goes through: digits, Backspace, Enter and character 127, and for
// Decimal a "." while the text holds none (also when that "." is selected). Keys that type
// nothing (arrows, Home, ...) always go through; any other typed character does not.
bool IsNumberKey(const QKeyEvent *event, NumberKeys keys, const QString &currentText);

// Makes the edit a number box: typed keys as IsNumberKey says, and text that arrives
// otherwise (a paste, a drop, an input-method commit) only when the result is still digits
// (with one "." for Decimal). Text the program sets is taken as it is.
void SetNumberInput(QLineEdit *edit, NumberKeys keys);

} // namespace bilu
