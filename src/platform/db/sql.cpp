/*
 * Runs SQL through a Qt connection and converts values going in and out. The free functions
 * prepare, bind and run a new forward-only query on each call, while SqlStatements keeps one
 * prepared query per SQL text and reuses it. Every bound value passes through bindable, and every
 * failure is raised as DbError. The read helpers give a missing row as an invalid QVariant or
 * nullopt, and storedText and storedMoment turn stored values back into text or a moment.
 */
#include "platform/db/sql.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>

namespace bilu {
namespace {

// Text stays text, also when empty; dates travel in the one text form both engines
// compare correctly ("yyyy-MM-dd hh:mm:ss"), not in the driver's ISO form.
QVariant bindable(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        // A null QString becomes an empty one, so the column receives '' rather than NULL.
        return value.toString().isNull() ? QVariant(QString::fromLatin1("")) : value;
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    default:
        return value;
    }
}

QString errorText(const QSqlError &error)
{
    // The first non-empty message wins, in this order: the database's own, then the driver's, then
    // the combined text.
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.driverText();
    if (text.isEmpty())
        text = error.text();
    return text;
}

} // namespace

DbError queryError(const QSqlQuery &query)
{
    const QSqlError error = query.lastError();
    // Keeps the engine's native error code next to the message.
    return DbError(errorText(error), error.nativeErrorCode());
}

QSqlQuery execSql(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    // An unopened or invalid connection is refused here, before anything is prepared.
    if (!db.isValid() || !db.isOpen())
        throw DbError(QStringLiteral("数据库未连接"));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw queryError(query);
    // Values bind by position, in list order, to the statement's placeholders.
    for (const QVariant &v : values)
        query.addBindValue(bindable(v));
    if (!query.exec())
        throw queryError(query);
    return query;
}

int execCount(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    return execSql(db, sql, values).numRowsAffected();
}

QVariant selectValue(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = execSql(db, sql, values);
    // A query with no row gives an invalid QVariant, while a row holding SQL NULL gives a valid
    // null one. DrawSeriesNumber relies on this difference through isValid().
    return query.next() ? query.value(0) : QVariant();
}

std::optional<QSqlRecord> selectRow(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = execSql(db, sql, values);
    if (!query.next())
        return std::nullopt;
    return query.record();
}

QList<QSqlRecord> selectRows(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = execSql(db, sql, values);
    QList<QSqlRecord> rows;
    while (query.next())
        rows.append(query.record());
    return rows;
}

SqlStatements::SqlStatements(QSqlDatabase db) : m_db(std::move(db)) {}

QSqlQuery &SqlStatements::exec(const QString &sql, const QVariantList &values)
{
    if (!m_db.isValid() || !m_db.isOpen())
        throw DbError(QStringLiteral("数据库未连接"));
    // The cache is keyed by the exact SQL text, so two texts that differ only in spacing are
    // prepared separately.
    auto it = m_prepared.find(sql);
    if (it == m_prepared.end()) {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            throw queryError(query);
        it = m_prepared.insert(sql, query);
    }
    QSqlQuery &query = it.value();
    // Releases the previous run's result before rebinding. Because exec returns a reference to the
    // cached query, running the same SQL again ends any earlier result still being read.
    query.finish();
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, bindable(values[i]));
    if (!query.exec()) {
        DbError error = queryError(query);
        // A failed statement is dropped from the cache, so the next call prepares it afresh.
        m_prepared.erase(it);
        throw error;
    }
    return query;
}

// The helpers below read what they need and then reset the statement, so that it holds
// no read lock (SQLite) or open result until it runs again.
int SqlStatements::execCount(const QString &sql, const QVariantList &values)
{
    QSqlQuery &query = exec(sql, values);
    const int rows = query.numRowsAffected();
    query.finish();
    return rows;
}

QVariant SqlStatements::selectValue(const QString &sql, const QVariantList &values)
{
    QSqlQuery &query = exec(sql, values);
    const QVariant value = query.next() ? query.value(0) : QVariant();
    query.finish();
    return value;
}

std::optional<QSqlRecord> SqlStatements::selectRow(const QString &sql, const QVariantList &values)
{
    QSqlQuery &query = exec(sql, values);
    std::optional<QSqlRecord> row;
    if (query.next())
        row = query.record();
    query.finish();
    return row;
}

QString fieldText(const QSqlRecord &record, const QString &name)
{
    const int index = record.indexOf(name);
    // An absent column and a NULL value both give a null QString.
    return index < 0 ? QString() : storedText(record.value(index));
}

QString storedText(const QVariant &v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QByteArray:
        // Blob and byte values are read as UTF-8 text.
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

QDateTime storedMoment(const QVariant &value)
{
    if (value.isNull())
        return QDateTime();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    const QString text = value.toString().trimmed();
    // Formats are tried in order and the first valid parse wins. A date alone gives the start of
    // that day, and text matching no format gives an invalid QDateTime.
    for (const char *format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"}) {
        const QDateTime moment = QDateTime::fromString(text, QLatin1String(format));
        if (moment.isValid())
            return moment;
    }
    return QDateTime();
}

} // namespace bilu
