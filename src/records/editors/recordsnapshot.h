#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace bilu {

// The record an editor shows, taken at one moment: every field as shown and in the form
// it is stored, the conversation and the editor's record state. The save works on it,
// and the print previews and recording windows read an open editor through it
// (EditorRegistry::snapshot) instead of reaching into the editor's controls.
class RecordSnapshot
{
public:
    struct Field
    {
        QString objectName;
        QString column;     // empty: not stored
        QString text;       // as shown (a date "yyyy-MM-dd", a date and time "yyyy-MM-dd HH:mm")
        QVariant stored;    // the value a save writes (trimmed text, QDate or QDateTime)
        QDateTime moment;   // date and time fields: the pickers' value
    };

    QList<Field> fields;
    QString content;        // the conversation text as shown (the mask line when enciphered)
    QString editingNumber;  // BLBH of the record the editor writes to; empty before its first save
    QString openMode;
    int enciphered = 0;     // SFJM: 0 plain; any other value enciphered, kept as stored
    QString cipherText;
    QString personNumber;   // RYBH of the person register row bound to the person fields

    const Field *field(const QString &objectName) const;
    const Field *fieldForColumn(const QString &column) const;

    // A control's text as shown; empty for an unknown name.
    QString text(const QString &objectName) const;
    // A column's stored value; invalid for an unknown column.
    QVariant value(const QString &column) const;
    // The date and time of a date picker (with its time picker).
    QDateTime moment(const QString &objectName) const;

    // The conversation's lines (the mask line while enciphered).
    QStringList bodyLines() const;
    // What a save stores as the content: the cipher text while enciphered.
    QString storedContent() const { return enciphered != 0 ? cipherText : content; }

    QString recordName() const { return text(QStringLiteral("edtBLMC")); }
    QDate endDate() const { return moment(QStringLiteral("dtJSSJ")).date(); }
};

} // namespace bilu
