/*
 * Numbers records from the database itself: the date comes from the database's clock, and the next
 * serial of a series is one above the highest stored serial with that prefix. Both queries are
 * written through the dialect, so the same code serves either engine.
 */
#include "records/editors/recordnumbers.h"

#include "core/error.h"
#include "platform/db/sql.h"

namespace bilu {

QString DatabaseToday(const QSqlDatabase &db, const Dialect &dialect)
{
    return selectValue(db, QStringLiteral("SELECT ") + dialect.todayCompact()).toString();
}

QString NextSerialNumber(const QSqlDatabase &db, const Dialect &dialect, const QString &table,
                         const QString &column, const QString &prefix, int width)
{
    // Table and column are the program's own names; the prefix travels as a parameter.
    const QString serial = QStringLiteral("SUBSTR(%1, %2)").arg(column).arg(prefix.size() + 1);
    // SUBSTR counts from 1, so prefix.size() + 1 starts just past the prefix; a prefix of 5
    // characters reads from character 6.
    const QString sql = QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 AND %4")
                            .arg(dialect.castInteger(serial), table, dialect.like(column), dialect.isDigits(serial));
    const QVariant highest = selectValue(db, sql, {likePrefix(prefix)});
    // An empty series gives NULL, so the first serial is 1; a highest of 41 with width 3 gives
    // "042".
    const qlonglong next = (highest.isNull() ? 0 : highest.toLongLong()) + 1;
    QString digits = QString::number(next);
    // With width 3, a highest of 999 gives "1000", which is too long, so numbering stops here.
    if (digits.size() > width)
        throw Error(QStringLiteral("编号%1的%2位流水号已用完，无法再编号").arg(prefix).arg(width));
    return prefix + digits.rightJustified(width, QLatin1Char('0'));
}

} // namespace bilu
