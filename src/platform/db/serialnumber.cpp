#include "platform/db/serialnumber.h"

#include "platform/db/transaction.h"

#include "core/error.h"

namespace bilu {
namespace {

QString todaySql(const Dialect &dialect)
{
    return QStringLiteral("SELECT ") + dialect.todayCompact();
}

// The prefix and the serial, zero-filled to the series' width.
QString seriesNumber(const QString &prefix, qlonglong serial, int width)
{
    const QString digits = QString::number(serial);
    if (digits.size() > width)
        throw Error(QStringLiteral("编号%1的%2位流水号已用完，无法再编号").arg(prefix).arg(width));
    return prefix + digits.rightJustified(width, QLatin1Char('0'));
}

} // namespace

QString DatabaseToday(const QSqlDatabase &db, const Dialect &dialect)
{
    return selectValue(db, todaySql(dialect)).toString();
}

QString DatabaseToday(SqlStatements &sql, const Dialect &dialect)
{
    return sql.selectValue(todaySql(dialect)).toString();
}

QString NextSerialNumber(const QSqlDatabase &db, const Dialect &dialect, const QString &table,
                         const QString &column, const QString &prefix, int width)
{
    // Table and column are the program's own names; the prefix travels as a parameter.
    const QString serial = QStringLiteral("SUBSTR(%1, %2)").arg(column).arg(prefix.size() + 1);
    const QString sql = QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 AND %4")
                            .arg(dialect.castInteger(serial), table, dialect.like(column), dialect.isDigits(serial));
    const QVariant highest = selectValue(db, sql, {likePrefix(prefix)});
    return seriesNumber(prefix, (highest.isNull() ? 0 : highest.toLongLong()) + 1, width);
}

void EnsureNumberSeries(SqlStatements &sql, const Dialect &dialect, const QString &series)
{
    sql.execCount(dialect.insertIgnoreInto() + QStringLiteral("BHXL (XLMC, DQXH) VALUES (?, 0)"), {series});
}

QString DrawSeriesNumber(SqlStatements &sql, const Dialect &dialect, const QString &table,
                         const QString &column, const QString &prefix, int width)
{
    // Numbers that did not come through the series (made by an older version, or written
    // directly) count too: the series' numbers have one length, so the highest sorts
    // last. Table and column are the program's own names; values are parameters.
    const QString serial = QStringLiteral("SUBSTR(%1, %2)").arg(column).arg(prefix.size() + 1);
    const QString last = QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND %4 ORDER BY %1 DESC%5")
                             .arg(column, table, dialect.like(column), dialect.isDigits(serial), dialect.limit(1));
    const QVariant highest = sql.selectValue(last, {likePrefix(prefix).chopped(1) + QString(width, QLatin1Char('_'))});
    const qlonglong stored = highest.isValid() ? highest.toString().mid(prefix.size()).toLongLong() : 0;

    // The draw: the series' row in BHXL counts on, and its lock holds the series until
    // the caller's transaction ends, so a second workstation drawing in the same series
    // waits, then draws after this number. A row lock, unlike locks on ranges of numbers,
    // is released before the commit is flushed to disk: workstations queue only for the
    // writes of their saves.
    const QString series = table + QLatin1Char(':') + prefix;
    const QString draw = QStringLiteral("UPDATE BHXL SET DQXH = %1 + 1 WHERE XLMC = ?")
                             .arg(dialect.greatest(QStringLiteral("DQXH"), QStringLiteral("?")));
    if (sql.execCount(draw, {stored, series}) == 0)
        throw NumberSeriesMissing(series);
    return seriesNumber(prefix, sql.selectValue(QStringLiteral("SELECT DQXH FROM BHXL WHERE XLMC = ?"), {series}).toLongLong(),
                        width);
}

void LockNumberSeries(SqlStatements &sql, const QString &series)
{
    if (sql.execCount(QStringLiteral("UPDATE BHXL SET DQXH = DQXH + 1 WHERE XLMC = ?"), {series}) == 0)
        throw NumberSeriesMissing(series);
}

QString DuplicateCheckLock(const QString &table, const QString &column, const QString &value)
{
    QString folded;
    for (const QChar c : value.trimmed().normalized(QString::NormalizationForm_KD)) {
        if (!c.isMark())
            folded += c;
    }
    // A hash every workstation computes alike (FNV-1a), unlike qHash's seeded one.
    quint32 hash = 2166136261u;
    for (const char byte : folded.toUpper().toUtf8()) {
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    return table + QLatin1Char('.') + column + QLatin1Char('#') + QString::number(hash % 64);
}

void RunDrawingNumbers(SqlStatements &sql, const Dialect &dialect, const std::function<void(bool &drewNumber)> &write,
                       int attempts)
{
    // The series lock orders the workstations, so a write fails only when the engine ends
    // a transaction to resolve a conflict, or at a series' first use.
    for (int run = 1;; ++run) {
        bool drewNumber = false;
        try {
            write(drewNumber);
            return;
        } catch (const NumberSeriesMissing &missing) {
            if (run >= attempts)
                throw;
            EnsureNumberSeries(sql, dialect, missing.series());
        } catch (const DbError &) {
            if (!drewNumber || run >= attempts)
                throw;
        }
    }
}

QString InsertWithSeriesNumber(SqlStatements &sql, const Dialect &dialect, const QString &table,
                               const QString &column, const QString &prefix, int width,
                               const std::function<void(const QString &number)> &insert, int attempts)
{
    QString stored;
    RunDrawingNumbers(
        sql, dialect,
        [&](bool &drewNumber) {
            Transaction tx(sql.database());
            drewNumber = true;
            const QString number = DrawSeriesNumber(sql, dialect, table, column, prefix, width);
            insert(number);
            tx.commit();
            stored = number;
        },
        attempts);
    return stored;
}

} // namespace bilu
