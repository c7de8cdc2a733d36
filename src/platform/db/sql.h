#pragma once

#include "core/error.h"

#include <QDateTime>
#include <QHash>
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
    explicit DbError(QString message, QString nativeCode = QString())
        : Error(std::move(message)), m_nativeCode(std::move(nativeCode))
    {
    }
    // The engine's own error number as text ("1142" for a refused command on MariaDB);
    // empty when the error did not come from the engine.
    const QString &nativeCode() const { return m_nativeCode; }

private:
    QString m_nativeCode;
};

// DbError for the query's last error, with the engine's message and number.
DbError queryError(const QSqlQuery &query);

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

// The statements of one connection, each prepared once and run again with new values,
// bound as execSql binds them: for code that runs the same statements many times in a
// row (a prepared statement saves the server's parsing and a round trip at each run).
// A statement that fails is forgotten, so that a reconnected session prepares it anew.
// The query exec returns stays valid until that statement runs again (finish it when
// done); the other functions finish theirs.
class SqlStatements
{
public:
    explicit SqlStatements(QSqlDatabase db);

    const QSqlDatabase &database() const { return m_db; }
    QSqlQuery &exec(const QString &sql, const QVariantList &values = {});
    int execCount(const QString &sql, const QVariantList &values = {});
    QVariant selectValue(const QString &sql, const QVariantList &values = {});
    std::optional<QSqlRecord> selectRow(const QString &sql, const QVariantList &values = {});

private:
    QSqlDatabase m_db;
    QHash<QString, QSqlQuery> m_prepared;
};

// A stored value as text: NULL reads as empty text; date-times as "yyyy-MM-dd hh:mm:ss",
// dates as "yyyy-MM-dd".
QString storedText(const QVariant &value);
// A column's value as text (storedText); a missing column reads as empty text.
QString fieldText(const QSqlRecord &record, const QString &name);

// A stored date or date and time: the driver's value or its text ("yyyy-MM-dd hh:mm:ss",
// "yyyy-MM-dd hh:mm", "yyyy-MM-ddThh:mm:ss", "yyyy-MM-dd"); invalid when null or not a date.
QDateTime storedMoment(const QVariant &value);

} // namespace bilu
