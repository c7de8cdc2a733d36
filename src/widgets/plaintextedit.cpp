/*
 * Sends every paste or drop through a single read of the offered text, handed to
 * insertArrivedText, which a subclass may override.
 */
#include "widgets/plaintextedit.h"

#include <QMimeData>
#include <QTextCursor>

namespace bilu {

PlainTextEdit::PlainTextEdit(QWidget *parent) : QPlainTextEdit(parent) {}

bool PlainTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    // Only offers that carry text are accepted, and none at all while the edit is read-only.
    return source && !isReadOnly() && source->hasText();
}

void PlainTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source || isReadOnly())
        return;
    // The text is read once; the source is not touched again.
    const QString text = source->text();
    if (!text.isEmpty())
        insertArrivedText(text);
}

void PlainTextEdit::insertArrivedText(const QString &text)
{
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
    ensureCursorVisible();
}

} // namespace bilu
