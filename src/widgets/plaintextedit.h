#pragma once

#include <QPlainTextEdit>

namespace bilu {

// A plain-text edit that takes a paste (Ctrl+V, the context menu, the middle button) or a
// drop as one copy of the offered text, asked for once and inserted as plain text; the
// offered data is never handed on. Under X11 every question to a clipboard's data is a
// round trip to the program that owns it, which may have changed the text or exited
// meanwhile; Qt 6.4.2's own insertion then reads the first of no formats and crashes
// (fixed in Qt 6.4.3). Every editable multi-line text of the program is one of these.
class PlainTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit PlainTextEdit(QWidget *parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    // Inserts a pasted or dropped text (never empty) at the caret, replacing the selection;
    // an edit that cleans arriving text does it here.
    virtual void insertArrivedText(const QString &text);
};

} // namespace bilu
