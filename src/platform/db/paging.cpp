#include "platform/db/paging.h"

#include "core/error.h"
#include "platform/db/sql.h"

#include <algorithm>
#include <limits>

namespace bilu {
namespace {

QString whereClause(const QString &condition)
{
    return condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition;
}

QString andClause(const QString &condition)
{
    return condition.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" WHERE (") + condition + QStringLiteral(") AND ");
}

QString dayText(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

Error notAnInteger(const QString &text)
{
    return Error(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

} // namespace

void PagedQuery::where(const QString &sql, const QVariantList &bound)
{
    condition = condition.isEmpty() ? sql : condition + QStringLiteral(" AND ") + sql;
    values << bound;
}

void PagedQuery::whereContains(const Dialect &dialect, const QString &column, const QString &text)
{
    where(dialect.like(column), {likeContains(text)});
}

bool PagedQuery::whereDays(const Dialect &, const QString &column, const std::optional<QDate> &first,
                           const std::optional<QDate> &last, const QString &rangeColumn)
{
    // A day d is "column >= d and column < d + 1": a bare date sorts before every time of
    // its day, as text in SQLite and as a value in MariaDB.
    const auto from = [&](const QString &c, const QDate &day) { where(c + QStringLiteral(" >= ?"), {dayText(day)}); };
    const auto upTo = [&](const QString &c, const QDate &day) { where(c + QStringLiteral(" < ?"), {dayText(day.addDays(1))}); };
    if (first && last) {
        if (*last < *first)
            return false;
        const QString c = *last == *first || rangeColumn.isEmpty() ? column : rangeColumn;
        from(c, *first);
        upTo(c, *last);
    } else if (first) {
        from(column, *first);
    } else if (last) {
        upTo(column, *last);
    }
    return true;
}

BoundStatement CountStatement(const PagedQuery &query)
{
    return {QStringLiteral("SELECT COUNT(*) AS cnt FROM ") + query.table + whereClause(query.condition), query.values};
}

BoundStatement PageStatement(const PagedQuery &query, const Dialect &dialect, int page, int pageSize, int matchCount)
{
    const QString newest = QStringLiteral(" ORDER BY ") + query.key + QStringLiteral(" DESC");
    const QString oldest = QStringLiteral(" ORDER BY ") + query.key + QStringLiteral(" ASC");
    if (pageSize < 1)
        throw notAnInteger(QString::number(pageSize));
    // A narrow condition picks the page's keys from its own index alone, sorted there; the
    // page's rows follow by key.
    const bool narrow = !query.narrowIndex.isEmpty() && matchCount <= query.narrowRows;
    const QString index = narrow ? query.narrowIndex : query.listIndex;
    const QString from = query.table + (index.isEmpty() ? QString() : dialect.indexHint(index));
    // Keys found, the rows follow by key: the engine reads in full only the rows it returns.
    const auto rowsOf = [&](const BoundStatement &keys) -> BoundStatement {
        return {QStringLiteral("SELECT ") + query.columns + QStringLiteral(" FROM ") + query.table + QStringLiteral(" WHERE ")
                    + query.key + QStringLiteral(" IN (SELECT ") + query.key + QStringLiteral(" FROM (") + keys.sql
                    + QStringLiteral(") AS p)") + newest,
                keys.values};
    };
    if (Paging::pagesFor(matchCount, pageSize) < 2) {
        if (index.isEmpty())
            return {QStringLiteral("SELECT ") + query.columns + QStringLiteral(" FROM ") + from + whereClause(query.condition) + newest,
                    query.values};
        return rowsOf({QStringLiteral("SELECT ") + query.key + QStringLiteral(" FROM ") + from + whereClause(query.condition) + newest,
                       query.values});
    }

    const qint64 before = qint64(std::max(page, 1) - 1) * pageSize; // rows on the earlier pages
    if (before >= matchCount)
        return {};
    const int rows = int(std::min<qint64>(pageSize, matchCount - before));
    const int after = int(matchCount - before - rows); // rows on the later pages
    // A page between the ends is found by keys alone too: its statement compares every key
    // of the condition's index with the boundary, and a select list beyond the key would
    // make the engine read each of those rows in full to do so. So is every page read
    // through an index, which holds the condition's columns but not the select list's.
    const bool between = before <= after ? before > 0 : after > 0;
    const bool keysFirst = !index.isEmpty() || between;
    const QString head = QStringLiteral("SELECT ") + (keysFirst ? query.key : query.columns) + QStringLiteral(" FROM ") + from;

    // Keys between the nearer end and the page, read from the index alone; the page is the
    // next rows beyond them.
    const auto beyond = [&](const QString &order, const char *bound, const char *cmp, int skipped) {
        const QString keys = QStringLiteral("SELECT ") + query.key + QStringLiteral(" FROM ") + from
                             + whereClause(query.condition) + order + dialect.limit(skipped);
        return head + andClause(query.condition) + query.key + QLatin1String(cmp) + QStringLiteral("(SELECT ")
               + QLatin1String(bound) + QLatin1Char('(') + query.key + QStringLiteral(") FROM (") + keys
               + QStringLiteral(") AS t)") + order + dialect.limit(rows);
    };
    BoundStatement statement;
    if (before <= after) {
        if (before == 0)
            statement = {head + whereClause(query.condition) + newest + dialect.limit(rows), query.values};
        else
            statement = {beyond(newest, "MIN", " < ", int(before)), query.values + query.values};
    } else if (after == 0) {
        statement = {head + whereClause(query.condition) + oldest + dialect.limit(rows), query.values, true};
    } else {
        statement = {beyond(oldest, "MAX", " > ", after), query.values + query.values, true};
    }
    return keysFirst ? rowsOf(statement) : statement;
}

int Paging::pagesFor(int matchCount, int pageSize)
{
    if (pageSize < 1)
        throw notAnInteger(QString::number(pageSize));
    return matchCount / pageSize + (matchCount % pageSize > 0 ? 1 : 0);
}

void Paging::first()
{
    CurrentPage = 1;
}

void Paging::previous()
{
    CurrentPage = std::max(1, CurrentPage - 1);
}

void Paging::next()
{
    CurrentPage = std::max(1, std::min(CurrentPage + 1, PageCount));
}

void Paging::last()
{
    CurrentPage = std::max(1, PageCount);
}

Paging::Buttons Paging::buttons() const
{
    if (PageCount <= 1)
        return {false, false, false, false};
    if (CurrentPage <= 1)
        return {false, false, true, true};
    if (CurrentPage >= PageCount)
        return {true, true, false, false};
    return {};
}

void Paging::count(const QSqlDatabase &db, const PagedQuery &query)
{
    const BoundStatement statement = CountStatement(query);
    const int matches = selectValue(db, statement.sql, statement.values).toInt();
    PageCount = pagesFor(matches, PageSize);
    MatchCount = matches;
}

BoundStatement Paging::pageStatement(const PagedQuery &query, const Dialect &dialect) const
{
    return PageStatement(query, dialect, CurrentPage, PageSize, MatchCount);
}

std::optional<int> ParsePageSize(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int size = t.toInt(&ok);
    if (!ok || size < 0 || !std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit() && c.unicode() < 128; }))
        throw notAnInteger(text);
    return size == 0 ? std::nullopt : std::optional<int>(size);
}

} // namespace bilu
