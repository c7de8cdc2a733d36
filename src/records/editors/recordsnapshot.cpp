/*
 * Looks up a snapshot's fields by name or by column. Each look-up scans the list in order and
 * returns the first match, so a duplicate yields the earlier field.
 */
#include "records/editors/recordsnapshot.h"

namespace bilu {

const RecordSnapshot::Field *RecordSnapshot::field(const QString &objectName) const
{
    for (const Field &f : fields) {
        if (f.objectName == objectName)
            return &f;
    }
    return nullptr;
}

const RecordSnapshot::Field *RecordSnapshot::fieldForColumn(const QString &column) const
{
    for (const Field &f : fields) {
        // Columns match case-insensitively, and fields without a column never match, not even an
        // empty query.
        if (!f.column.isEmpty() && f.column.compare(column, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

QString RecordSnapshot::text(const QString &objectName) const
{
    const Field *f = field(objectName);
    return f ? f->text : QString();
}

QVariant RecordSnapshot::value(const QString &column) const
{
    const Field *f = fieldForColumn(column);
    return f ? f->stored : QVariant();
}

QDateTime RecordSnapshot::moment(const QString &objectName) const
{
    const Field *f = field(objectName);
    return f ? f->moment : QDateTime();
}

QStringList RecordSnapshot::bodyLines() const
{
    // Splits on LF only; empty content gives one empty line.
    return content.split(QLatin1Char('\n'));
}

} // namespace bilu
