#pragma once

#include "core/error.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <optional>

namespace bilu {

// A failed database operation: no connection, a statement the server refused, a commit
// that did not go through. The message carries the driver's text.
class DbError : public Error
{
public:
    using Error::Error;
};

// The query helper. SQL text is always a constant of the program with '?' placeholders;
// every value travels as a bound parameter. A null QString is bound as empty text (Qt
// would bind it as NULL); pass QVariant() for an SQL NULL. QDateTime and QDate values are
// bound as "yyyy-MM-dd hh:mm:ss" and "yyyy-MM-dd" text, the form stored in both engines.
QSqlQuery execSql(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

// Number of rows the statement matched (changed rows for other statements).
int execCount(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

// The first column of the first row; an invalid QVariant when there is no row.
QVariant selectValue(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
std::optional<QSqlRecord> selectRow(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
QList<QSqlRecord> selectRows(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

// A column's value as text: NULL and a missing column read as empty text; date-times as
// "yyyy-MM-dd hh:mm:ss", dates as "yyyy-MM-dd".
QString fieldText(const QSqlRecord &record, const QString &name);

} // namespace bilu
