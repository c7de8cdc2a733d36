#pragma once

#include "platform/db/dialect.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <optional>

namespace bilu {

// What a paged list shows: the rows of one table that match a condition, highest key
// first (the newest rows, the keys being auto-numbers). Table, columns and condition are
// the program's own text; every value travels in `values`.
struct PagedQuery
{
    explicit PagedQuery(QString table_, QString columns_ = QStringLiteral("*"), QString key_ = QStringLiteral("id"))
        : table(std::move(table_)), columns(std::move(columns_)), key(std::move(key_))
    {
    }

    QString table;
    QString columns;     // the select list; leave large columns out
    QString condition;   // with '?' placeholders; empty: every row
    QVariantList values; // bound to the condition's placeholders in order
    QString key;
    // An index that serves the condition better than the key's order does while few rows
    // match (a range of days): the page statements read through it when at most
    // narrowRows rows match, and sort those by key, rather than walk the key's order
    // past every row before the range.
    QString narrowIndex;
    int narrowRows = 0;
    // Otherwise an index that starts with the column the condition fixes and the key and
    // holds every other column of the condition: the page statements take the page's keys
    // from it alone, visiting only that column's entries in key order, and then read the
    // page's rows by key. Without it the engine may walk the table's own order, or read each
    // candidate row in full to test the rest of the condition.
    QString listIndex;

    // Adds a condition (joined with AND) and the values of its placeholders.
    void where(const QString &sql, const QVariantList &bound = {});
    // "<column> LIKE ?" matching the text anywhere, '%' and '_' taken literally.
    void whereContains(const Dialect &dialect, const QString &column, const QString &text);
    // The two date filters of a list on the days of `column`: from the first day on, up to
    // the last day, or that one day when both are the same. With two different days the
    // range applies to `rangeColumn` (the same column when empty). Each is a range on the
    // column itself ("column >= day" and "column < the next day"), so that an index on the
    // column serves it; the column holds dates or date-times (text "yyyy-MM-dd..." in
    // SQLite). Returns false, adding nothing, when the last day lies before the first.
    bool whereDays(const Dialect &dialect, const QString &column, const std::optional<QDate> &first,
                   const std::optional<QDate> &last, const QString &rangeColumn = QString());
};

// A statement and the values bound to it. An empty statement stands for a page that is
// known to hold no row.
struct BoundStatement
{
    QString sql;
    QVariantList values;
    bool oldestFirst = false; // the rows come in ascending key order: show them reversed
};

// The number of matching rows, in a column "cnt".
BoundStatement CountStatement(const PagedQuery &query);

// Page `page` (from 1) of `pageSize` rows among `matchCount` matching rows, newest first.
// With fewer than two pages every matching row, without a limit. Otherwise the page is
// found by key, never by skipping rows with an offset: from the nearer end of the list,
// the keys of the rows between that end and the page come from the condition's index,
// and the page is the next rows beyond the last of them, read by their keys. So the
// first, next and last pages read only a page of keys. A page beyond the last holds no row.
BoundStatement PageStatement(const PagedQuery &query, const Dialect &dialect, int page, int pageSize, int matchCount);

// The state of one paged list, with the rules of its footer buttons.
class Paging
{
public:
    int PageSize = 10;
    int PageCount = 0;
    int CurrentPage = 1;
    int MatchCount = 0;

    // Pages for a number of rows: a last, partly filled page counts; none for no rows.
    static int pagesFor(int matchCount, int pageSize);

    // 首页, 上一页, 下一页, 尾页. The page never drops below 1, also without pages (a kept
    // page beyond the last, after a narrower search, stays until a button moves it).
    void first();
    void previous();
    void next();
    void last();

    // Which of the four buttons a page with rows offers: none on the only page, the two
    // backward ones off on the first page, the two forward ones off on the last.
    struct Buttons
    {
        bool first = true;
        bool previous = true;
        bool next = true;
        bool last = true;
        bool operator==(const Buttons &) const = default;
    };
    Buttons buttons() const;

    // Runs the count of the query: MatchCount and PageCount (by PageSize) follow it.
    // Raises DbError and then changes nothing.
    void count(const QSqlDatabase &db, const PagedQuery &query);
    // The statement of the current page.
    BoundStatement pageStatement(const PagedQuery &query, const Dialect &dialect) const;
};

// A typed page size: digits only, 0 and empty text count as none (nullopt); a number
// beyond the integer range raises Error("'<text>' is not a valid integer value").
std::optional<int> ParsePageSize(const QString &text);

} // namespace bilu
