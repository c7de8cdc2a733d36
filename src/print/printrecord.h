#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace bilu {

// The open record as a preview reads it: the editor's fields by their control names, as
// shown when the preview asks (texts as typed, the pickers' moments), and the
// conversation's lines.
struct PrintRecord
{
    QHash<QString, QString> texts;
    QHash<QString, QDateTime> moments;   // a date picker with its time picker
    QStringList bodyLines;
    QString number;   // the record number of the stored row the editor shows

    QString text(const QString &objectName) const { return texts.value(objectName); }
    QDateTime moment(const QString &objectName) const { return moments.value(objectName); }
};

// Reads the open editor anew at every call.
using PrintRecordReader = std::function<PrintRecord()>;

} // namespace bilu
