#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace bilu {

// One worksheet of an .xlsx file: a bold title row, then the rows. Numbers are written
// as numbers (but those beyond Excel's 15 digits as text), dates as "yyyy-MM-dd" text,
// empty values as empty cells, anything else as text.
struct XlsxSheet
{
    QStringList titles;
    QList<QVariantList> rows;
};

// Writes the sheet to the path: first to a temporary file beside it, renamed over the
// path when complete, so a failure leaves the old file or none. Throws bilu::Error.
void WriteXlsxSheet(const QString &path, const XlsxSheet &sheet);

} // namespace bilu
