// Paging by key over real tables of both engines: counts, pages from either end, date
// ranges on the column, literal text filters, the footer's rules.
#include "engine_fixture.h"

#include "core/error.h"
#include "platform/db/paging.h"
#include "platform/db/sql.h"

using namespace bilu;

namespace {

// id is the auto-increment key that pages are ordered and cut by. starts and ends are DATETIME on
// MariaDB but text on SQLite, so the same date strings work on both engines.
class PagingOnTable : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        const bool maria = GetParam() == Engine::MariaDb;
        execSql(db(), QStringLiteral("CREATE TABLE doc (id %1, owner VARCHAR(20), name VARCHAR(50), "
                                     "starts %2, ends %2)")
                          .arg(maria ? QStringLiteral("INT NOT NULL AUTO_INCREMENT PRIMARY KEY")
                                     : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"),
                               maria ? QStringLiteral("DATETIME") : QStringLiteral("TEXT")));
    }
    Dialect dialect() const { return Dialect(GetParam()); }

    // Leaving starts or ends out stores NULL, since a default QVariant binds as null.
    void add(const QString &owner, const QString &name, const QVariant &starts = {}, const QVariant &ends = {})
    {
        execSql(db(), QStringLiteral("INSERT INTO doc (owner, name, starts, ends) VALUES (?, ?, ?, ?)"),
                {owner, name, starts, ends});
    }
    // n rows of "me" (named 1..n, oldest first) with a row of someone else after each.
    void fill(int n)
    {
        // Ids interleave, so "me" row i gets id 2i-1. For fill(3) the ids are 1 "1", 2 "x", 3 "2",
        // 4 "x", 5 "3", 6 "x". Name order is therefore key order, and every page query has to skip
        // other owners' keys.
        for (int i = 1; i <= n; ++i) {
            add(QStringLiteral("me"), QString::number(i));
            add(QStringLiteral("other"), QStringLiteral("x"));
        }
    }
    // Each call returns a new query, so filters a test adds to one copy never reach later calls.
    PagedQuery mine() const
    {
        PagedQuery q(QStringLiteral("doc"), QStringLiteral("id, name"));
        q.where(QStringLiteral("owner = ?"), {QStringLiteral("me")});
        return q;
    }
    // An empty statement means nothing to run and gives no names. Rows read oldest first are
    // reversed, so callers always compare lists newest first.
    QStringList names(const BoundStatement &s) const
    {
        QStringList out;
        if (s.sql.isEmpty())
            return out;
        for (const QSqlRecord &r : selectRows(db(), s.sql, s.values))
            out << r.value(QStringLiteral("name")).toString();
        if (s.oldestFirst)
            std::reverse(out.begin(), out.end());
        return out;
    }
    // A page size of 1000 puts every match of these small tables on one page after counting.
    QStringList matching(const PagedQuery &q) const
    {
        Paging p;
        p.PageSize = 1000;
        p.count(db(), q);
        return names(p.pageStatement(q, dialect()));
    }
};
BILU_BOTH_ENGINES(PagingOnTable);

} // namespace

// Page count is the match count divided by the size, rounded up. Size 6 gives 4 pages holding 6,
// 6, 6 and 5 rows; size 100 gives 1.
TEST_P(PagingOnTable, PagesPartitionTheCountedRowsNewestFirst)
{
    fill(23);
    QStringList newestFirst;
    for (int i = 23; i >= 1; --i)
        newestFirst << QString::number(i);

    struct Case { int size; int pages; };
    for (const Case c : {Case{10, 3}, Case{3, 8}, Case{23, 1}, Case{100, 1}, Case{1, 23}, Case{6, 4}}) {
        SCOPED_TRACE(c.size);
        Paging paging;
        paging.PageSize = c.size;
        paging.count(db(), mine());
        EXPECT_EQ(paging.MatchCount, 23);
        ASSERT_EQ(paging.PageCount, c.pages);
        QStringList seen;
        for (int page = 1; page <= c.pages; ++page) {
            paging.CurrentPage = page;
            const BoundStatement s = paging.pageStatement(mine(), dialect());
            // Every page is reached by key ranges, never by skipping rows with OFFSET.
            EXPECT_FALSE(s.sql.contains(QStringLiteral("OFFSET"), Qt::CaseInsensitive));
            const QStringList rows = names(s);
            // Page p must be the slice of newestFirst starting at (p-1)*size. With size 10, page 3
            // is "3", "2", "1".
            EXPECT_EQ(rows, newestFirst.mid((page - 1) * c.size, c.size)) << "page " << page;
            seen << rows;
        }
        EXPECT_EQ(seen, newestFirst);
        // A kept page beyond the last holds nothing; with one page every row shows.
        paging.CurrentPage = c.pages + 1;
        EXPECT_EQ(names(paging.pageStatement(mine(), dialect())), c.pages < 2 ? newestFirst : QStringList());
    }
}

// 35 matches at 10 a page give 4 pages; the last holds only the 5 oldest rows.
TEST_P(PagingOnTable, FirstNextAndLastPagesReadOnlyAPageOfKeys)
{
    fill(35);
    Paging paging;
    paging.PageSize = 10;
    paging.count(db(), mine());
    const auto statement = [&](int page) {
        paging.CurrentPage = page;
        return paging.pageStatement(mine(), dialect());
    };
    // The first and last pages take a plain limit from their end; the next page passes one
    // page of keys; a middle page comes from the nearer end.
    BoundStatement s = statement(1);
    EXPECT_TRUE(s.sql.endsWith(QStringLiteral("DESC LIMIT 10"))) << s.sql.toStdString();
    s = statement(4);
    // The last page reads the 5 lowest keys ascending; names() reverses them to "5" down to "1".
    EXPECT_TRUE(s.oldestFirst);
    EXPECT_TRUE(s.sql.endsWith(QStringLiteral("ASC LIMIT 5"))) << s.sql.toStdString();
    EXPECT_EQ(names(s), (QStringList{"5", "4", "3", "2", "1"}));
    // A middle page finds its keys by the index alone and reads only its own rows by them.
    s = statement(2);
    // Page 2 lies nearer the front, so its keys are taken descending. The limited key query sits
    // in the derived table t, because MariaDB rejects LIMIT directly inside an IN subquery.
    EXPECT_TRUE(s.sql.contains(QStringLiteral("DESC LIMIT 10) AS t"))) << s.sql.toStdString();
    EXPECT_TRUE(s.sql.contains(QStringLiteral("WHERE id IN (SELECT id FROM (SELECT id FROM "))) << s.sql.toStdString();
    // Page 1 held names 35 to 26, so page 2 is 25 down to 16.
    EXPECT_EQ(names(s), (QStringList{"25", "24", "23", "22", "21", "20", "19", "18", "17", "16"}));
    s = statement(3);
    // Page 3 lies nearer the end, so its keys come ascending. After reversal its newest name is
    // 15, the top of names 15 down to 6.
    EXPECT_TRUE(s.sql.contains(QStringLiteral("ASC LIMIT 5) AS t"))) << s.sql.toStdString();
    EXPECT_TRUE(s.sql.contains(QStringLiteral("WHERE id IN (SELECT id FROM (SELECT id FROM "))) << s.sql.toStdString();
    EXPECT_EQ(names(s).first(), QStringLiteral("15"));
}

// Filters keep the column bare, so they compare it with day bounds rather than formatting each
// row's value.
TEST_P(PagingOnTable, DaysAreRangesOnTheColumn)
{
    // Start and end moments at the edges of days; one row without an end.
    add(QStringLiteral("me"), QStringLiteral("a"), QStringLiteral("2024-03-04 23:59:59"), QStringLiteral("2024-03-05 00:00:00"));
    add(QStringLiteral("me"), QStringLiteral("b"), QStringLiteral("2024-03-05 00:00:00"), QStringLiteral("2024-03-06 10:00:00"));
    add(QStringLiteral("me"), QStringLiteral("c"), QStringLiteral("2024-03-05 23:59:59"), QVariant());
    add(QStringLiteral("me"), QStringLiteral("d"), QStringLiteral("2024-03-06 08:00:00"), QStringLiteral("2024-03-07 00:00:01"));
    const QDate d4(2024, 3, 4), d5(2024, 3, 5), d6(2024, 3, 6);
    const auto days = [&](std::optional<QDate> first, std::optional<QDate> last) {
        PagedQuery q = mine();
        EXPECT_TRUE(q.whereDays(dialect(), QStringLiteral("starts"), first, last, QStringLiteral("ends")));
        EXPECT_FALSE(q.condition.contains(QStringLiteral("DATE_FORMAT"))) << "the column stays bare";
        return matching(q);
    };
    // From the 5th, a drops because it starts at 23:59:59 on the 4th. Up to the 5th, d drops
    // because it starts on the 6th.
    EXPECT_EQ(days(d5, std::nullopt), (QStringList{"d", "c", "b"}));
    EXPECT_EQ(days(std::nullopt, d5), (QStringList{"c", "b", "a"}));
    EXPECT_EQ(days(d5, d5), (QStringList{"c", "b"}));
    // Two days: the end moments, so the row without one drops out.
    EXPECT_EQ(days(d4, d6), (QStringList{"b", "a"}));
    EXPECT_EQ(days(d5, d6), (QStringList{"b", "a"}));

    PagedQuery inverted = mine();
    // A first day after the last is refused. whereDays returns false and leaves the condition and
    // values exactly as mine() builds them.
    EXPECT_FALSE(inverted.whereDays(dialect(), QStringLiteral("starts"), d6, d5, QStringLiteral("ends")));
    EXPECT_EQ(inverted.condition, mine().condition);
    EXPECT_EQ(inverted.values, mine().values);
}

// Row i starts at noon on March 31 minus i days. Row 21 falls on March 10 and row 22 on March 9,
// so from the 10th, names 1 to 21 match.
TEST_P(PagingOnTable, ANarrowRangeReadsThroughItsIndex)
{
    execSql(db(), QStringLiteral("CREATE INDEX ix_doc_owner_starts ON doc (owner, starts)"));
    // Start times run backwards, so the time order is not the key order.
    for (int i = 1; i <= 25; ++i)
        add(QStringLiteral("me"), QString::number(i), QDateTime(QDate(2024, 3, 31), QTime(12, 0)).addDays(-i).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    PagedQuery q = mine();
    q.whereDays(dialect(), QStringLiteral("starts"), QDate(2024, 3, 10), std::nullopt); // the 21 newest
    q.narrowIndex = QStringLiteral("ix_doc_owner_starts");
    // With 21 matches, the statement names the index when narrowRows is 100 and not when it is 5.
    // Either way the pages together must give every match newest first by key.
    for (const int narrowRows : {100, 5}) {
        q.narrowRows = narrowRows;
        Paging paging;
        paging.PageSize = 4;
        paging.count(db(), q);
        ASSERT_EQ(paging.MatchCount, 21);
        QStringList seen;
        for (int page = 1; page <= paging.PageCount; ++page) {
            paging.CurrentPage = page;
            const BoundStatement s = paging.pageStatement(q, dialect());
            EXPECT_EQ(s.sql.contains(QStringLiteral("ix_doc_owner_starts")), narrowRows == 100) << s.sql.toStdString();
            seen << names(s);
        }
        QStringList newestFirst;
        for (int i = 21; i >= 1; --i)
            newestFirst << QString::number(i);
        EXPECT_EQ(seen, newestFirst);
    }
}

// A quote must not break the SQL, and % and _ must match only themselves.
TEST_P(PagingOnTable, TextFiltersMatchQuotesPercentAndUnderscoreLiterally)
{
    for (const char *name : {"O'Brien", "100%", "1000", "a_b", "axb", " padded "})
        add(QStringLiteral("me"), QString::fromLatin1(name));
    const auto containing = [&](const QString &text) {
        PagedQuery q = mine();
        q.whereContains(dialect(), QStringLiteral("name"), text);
        return matching(q);
    };
    EXPECT_EQ(containing(QStringLiteral("'")), QStringList{"O'Brien"});
    // "0%" must not match "1000", so % is not a wildcard here. Likewise "_" must not match "axb".
    EXPECT_EQ(containing(QStringLiteral("0%")), QStringList{"100%"});
    EXPECT_EQ(containing(QStringLiteral("_")), QStringList{"a_b"});
    // Blanks typed around a filter are part of it.
    EXPECT_EQ(containing(QStringLiteral(" padded")), QStringList{" padded "});
    // The stored name has one trailing blank, so a filter with two finds nothing; blanks are never
    // trimmed.
    EXPECT_EQ(containing(QStringLiteral("padded  ")), QStringList());
}

TEST(Paging, ButtonsAndMovesNeverLeaveTheirPages)
{
    using B = Paging::Buttons;
    // Each case gives a page count and current page, the expected buttons, then the page that
    // first, previous, next and last each lead to.
    struct Case
    {
        int pages, page;
        B buttons;
        int first, previous, next, last;
    };
    const Case cases[] = {
        {0, 1, {false, false, false, false}, 1, 1, 1, 1}, // nothing found: never page 0
        {1, 1, {false, false, false, false}, 1, 1, 1, 1},
        {3, 1, {false, false, true, true}, 1, 1, 2, 3},
        {3, 2, {}, 1, 1, 3, 3},
        {3, 3, {true, true, false, false}, 1, 2, 3, 3},
        {2, 5, {true, true, false, false}, 1, 4, 2, 2}, // a kept page beyond the last
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.pages << " pages, page " << c.page);
        Paging paging;
        paging.PageCount = c.pages;
        paging.CurrentPage = c.page;
        EXPECT_EQ(paging.buttons(), c.buttons);
        // Each move runs on a copy, so every move starts from the case's own page.
        const auto moved = [&](void (Paging::*move)()) {
            Paging p = paging;
            (p.*move)();
            return p.CurrentPage;
        };
        EXPECT_EQ(moved(&Paging::first), c.first);
        EXPECT_EQ(moved(&Paging::previous), c.previous);
        // From page 5 of 2, previous goes to 4, but next and last go to 2.
        EXPECT_EQ(moved(&Paging::next), c.next);
        EXPECT_EQ(moved(&Paging::last), c.last);
    }
    // A page size of 0 is refused rather than dividing by it.
    EXPECT_THROW(Paging::pagesFor(5, 0), Error);
}

TEST(Paging, PageSizeText)
{
    EXPECT_EQ(ParsePageSize(QStringLiteral("10")), 10);
    // Surrounding blanks are trimmed and leading zeros accepted, so " 007 " is 7.
    EXPECT_EQ(ParsePageSize(QStringLiteral(" 007 ")), 7);
    // Empty and 0 mean "none": the box takes its empty size.
    EXPECT_EQ(ParsePageSize(QString()), std::nullopt);
    EXPECT_EQ(ParsePageSize(QStringLiteral("   ")), std::nullopt);
    EXPECT_EQ(ParsePageSize(QStringLiteral("0")), std::nullopt);
    // Signs, inner blanks, letters and values past the int range all fail. "2147483648" is one
    // more than the largest accepted value, 2147483647.
    for (const char *bad : {"99999999999", "2147483648", "1a", "-5", "+5", "1 0"}) {
        try {
            ParsePageSize(QString::fromLatin1(bad));
            ADD_FAILURE() << bad;
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(QString::fromLatin1(bad)));
        }
    }
    EXPECT_EQ(ParsePageSize(QStringLiteral("2147483647")), 2147483647);
}
