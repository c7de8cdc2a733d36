#pragma once

#include "platform/db/dialect.h"
#include "platform/db/sql.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace bilu {

// The database's date as "yyyyMMdd": the server's clock in the network edition, so that
// every workstation numbers by one clock.
QString DatabaseToday(const QSqlDatabase &db, const Dialect &dialect);
QString DatabaseToday(SqlStatements &sql, const Dialect &dialect);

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

// A number series without its row in BHXL yet: the caller makes it (EnsureNumberSeries)
// outside its transaction and draws again.
class NumberSeriesMissing : public DbError
{
public:
    explicit NumberSeriesMissing(QString series)
        : DbError(QStringLiteral("编号序列%1尚未建立").arg(series)), m_series(std::move(series))
    {
    }
    const QString &series() const { return m_series; }

private:
    QString m_series;
};

// Makes a series' row when it has none. Run it outside a transaction: the rows that two
// workstations make at once inside their transactions would lock each other out.
void EnsureNumberSeries(SqlStatements &sql, const Dialect &dialect, const QString &series);

// The next number of a series kept in BHXL: the prefix followed by a serial of `width`
// digits, one more than the highest such number in table.column (numbers of another form,
// such as imported ones with a shorter serial, are not of the series). The first number
// of a series ends in 1. Raises Error when the serial would need more digits than `width`,
// and DbError when the database cannot be read.
//
// The caller draws the number inside the transaction that inserts it (the draw holds the
// series until that transaction ends), under a unique index. A series without its row
// raises NumberSeriesMissing.
QString DrawSeriesNumber(SqlStatements &sql, const Dialect &dialect, const QString &table,
                         const QString &column, const QString &prefix, int width);

// Holds a series' row until the caller's transaction ends, as a draw does, without
// drawing: writes that must see each other's rows (a duplicate check and the insert it
// guards) queue on it. A series without its row raises NumberSeriesMissing.
void LockNumberSeries(SqlStatements &sql, const QString &series);

// The lock a duplicate check of `value` in table.column takes with LockNumberSeries. Values
// the databases may compare as equal (letter case, accents, surrounding blanks) share one
// of 64 locks, so that checks of other values seldom wait for each other.
QString DuplicateCheckLock(const QString &table, const QString &column, const QString &value);

// Runs a write that draws numbers (one transaction of its own, drawing with
// DrawSeriesNumber or locking with LockNumberSeries) until it goes through: a series
// without its row is made, outside the transaction, and the write runs again; a write
// that drew a number and that the engine ended (to let another workstation go on, or
// because the number was taken meanwhile) runs again, its numbers never used. The write
// sets its flag once it has drawn. Any other failure, and the last one after `attempts`
// runs, is raised.
constexpr int MaxNumberDraws = 100;
void RunDrawingNumbers(SqlStatements &sql, const Dialect &dialect, const std::function<void(bool &drewNumber)> &write,
                       int attempts = MaxNumberDraws);

// Draws the next number of a series and runs `insert` with it, in one transaction that is
// committed when `insert` returns: a series without its row is made first, and a draw
// whose insert collides with a number another workstation took meanwhile runs again (at
// most `attempts` times). `insert` may write further rows of the same unit of work.
// Returns the number stored. Raises Error when the series is used up, DbError when the
// database refuses.
QString InsertWithSeriesNumber(SqlStatements &sql, const Dialect &dialect, const QString &table,
                               const QString &column, const QString &prefix, int width,
                               const std::function<void(const QString &number)> &insert, int attempts = 20);

} // namespace bilu
