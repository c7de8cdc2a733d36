#pragma once

class QImage;
class QTextEdit;

namespace bilu {

// Puts a picture into the rich text at the current selection (replacing it) or at the
// caret, at the picture's own width and height. The text keeps its own copy: later
// changes to the caller's image do not reach it. False for no control or an empty image.
bool InsertBitmapToRichEdit(QTextEdit *richEdit, const QImage &bitmap);

} // namespace bilu
