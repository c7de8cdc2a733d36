#pragma once

#include "platform/db/dialect.h"

#include <QSqlDatabase>
#include <QString>

namespace bilu {

// The database's date as "yyyyMMdd": the server's clock in the network edition, so that
// every workstation numbers by one clock.
QString DatabaseToday(const QSqlDatabase &db, const Dialect &dialect);

// The next number of a series: the prefix followed by a serial of `width` digits, one
// more than the highest serial of the numbers in table.column that start with the prefix
// and continue with digits only (so numbers of another width in the same series count by
// their value). The first number of a series ends in 1. Raises Error when the serial would
// need more digits than `width`, and DbError when the database cannot be read.
//
// The caller draws the number inside the transaction that inserts it, under a unique
// index, and draws again when the insert collides with a number taken meanwhile.
QString NextSerialNumber(const QSqlDatabase &db, const Dialect &dialect, const QString &table,
                         const QString &column, const QString &prefix, int width);

} // namespace bilu
