// Search and paging of the record lists, in both editions and both kinds.
#include "list_fixture.h"

#include "records/lists/recordlistquery.h"

#include "platform/db/connection.h"
#include "platform/db/schema.h"

#include <QSqlRecord>

using namespace bilu;
using test::ListSession;
using test::Row;

namespace {

// Runs once for each kind and edition pair from BILU_EDITOR_KINDS; the fixture holds nothing
// itself.
class ListPaging : public ::testing::TestWithParam<test::KindEdition>
{
};
BILU_EDITOR_KINDS(ListPaging);

} // namespace

// Only the officer's own numbered records are counted. 23 of them at 10 a page give 3 pages. The
// buttons string reads 首页, 上一页, 下一页, 尾页 in that order.
TEST_P(ListPaging, CountsPagesAndButtons)
{
    ListSession s(GetParam().kind(), GetParam().edition);
    s.addNumbered(23);
    // Neither counted nor listed: another officer's record, and one without a number.
    s.add(Row{QStringLiteral("别人的"), QStringLiteral("王某"), {}, {}, QStringLiteral("0102")});
    // unnumbered() stores an empty BLBH, which keeps the record out of the count.
    s.add(Row(QStringLiteral("无编号")).unnumbered());
    RecordListWindow *list = s.open();
    EXPECT_EQ(list->objectName(), GetParam().kind().listName(GetParam().edition));
    EXPECT_EQ(s.footer(), QStringLiteral("1/3/23"));
    // Page 1 holds the 10 newest: 记录23 down to 记录14.
    EXPECT_EQ(s.names().first(), QStringLiteral("记录23"));
    EXPECT_EQ(s.names().last(), QStringLiteral("记录14"));
    EXPECT_EQ(list->DBGrid->currentIndex().row(), 0);
    EXPECT_EQ(s.buttons(), QStringLiteral("0011"));

    list->Panel6->FlatButton3->click();
    EXPECT_EQ(s.footer(), QStringLiteral("2/3/23"));
    EXPECT_EQ(s.names().first(), QStringLiteral("记录13"));
    EXPECT_EQ(s.buttons(), QStringLiteral("1111"));
    // The last page holds the remaining 23 - 20 = 3 rows. The current row is reset to the first
    // row of the new page.
    list->Panel6->FlatButton4->click();
    EXPECT_EQ(s.names(), (QStringList{"记录03", "记录02", "记录01"}));
    EXPECT_EQ(s.buttons(), QStringLiteral("1100"));
    EXPECT_EQ(list->DBGrid->currentIndex().row(), 0);
    list->Panel6->FlatButton3->click(); // stays on the last page
    EXPECT_EQ(s.footer(), QStringLiteral("3/3/23"));
    list->Panel6->FlatButton2->click();
    EXPECT_EQ(s.footer(), QStringLiteral("2/3/23"));
    list->Panel6->FlatButton1->click();
    list->Panel6->FlatButton2->click(); // stays on the first page
    EXPECT_EQ(s.footer(), QStringLiteral("1/3/23"));

    // Emptying the page-size box lists page 1 at 12 rows a page.
    list->Panel6->FlatButton4->click();
    list->Panel6->edttk->setFocus();
    list->Panel6->edttk->selectAll();
    QTest::keyClick(list->Panel6->edttk, Qt::Key_Backspace);
    EXPECT_EQ(list->Panel6->edttk->text(), QStringLiteral("12"));
    EXPECT_EQ(s.footer(), QStringLiteral("1/2/23"));
    EXPECT_EQ(s.names().size(), 12);
    EXPECT_TRUE(s.state.messages.shown().isEmpty()) << s.state.messages.texts().join(u'\n').toStdString();
}

// 10 rows fill exactly one page, so every paging button is off. An 11th row makes 2 pages.
TEST_P(ListPaging, OnePageAndTheKeptPageOfASearch)
{
    ListSession s(GetParam().kind(), GetParam().edition);
    s.addNumbered(10);
    RecordListWindow *list = s.open();
    EXPECT_EQ(s.footer(), QStringLiteral("1/1/10"));
    EXPECT_EQ(s.buttons(), QStringLiteral("0000"));
    s.add(Row{QStringLiteral("记录11")});
    s.search();
    EXPECT_EQ(s.footer(), QStringLiteral("1/2/11"));
    EXPECT_EQ(s.buttons(), QStringLiteral("0011"));

    // 11 + 12 gives 23 rows; 尾页 then goes to page 3.
    s.addNumbered(12, QStringLiteral("其他"));
    s.search();
    list->Panel6->FlatButton4->click();
    EXPECT_EQ(s.footer(), QStringLiteral("3/3/23"));

    // 查询 keeps the page: beyond the last of two pages nothing shows, and the buttons stay.
    QLineEdit *name = list->filter(QStringLiteral("edtBLMC"));
    // 其他 matches 12 rows, which make 2 pages, but the list stays on page 3. The footer shows
    // 3/2/12 with no rows, and the buttons look as they do beyond the last page.
    name->setText(QStringLiteral("其他"));
    s.search();
    EXPECT_EQ(s.footer(), QStringLiteral("3/2/12"));
    EXPECT_TRUE(s.names().isEmpty());
    EXPECT_EQ(s.buttons(), QStringLiteral("1100"));
    // With one page every match shows, whatever the page.
    name->setText(QStringLiteral("记录0"));
    s.search();
    EXPECT_EQ(s.footer(), QStringLiteral("3/1/9"));
    EXPECT_EQ(s.names().size(), 9);
    // Nothing matches: the counts are 0 and the page stays.
    name->setText(QStringLiteral("没有"));
    s.search();
    EXPECT_EQ(s.footer(), QStringLiteral("3/0/0"));
    // After an empty result the buttons stay as they were; 下一页 and 尾页 never reach page 0.
    name->clear();
    s.search();
    list->Panel6->FlatButton1->click();
    name->setText(QStringLiteral("没有"));
    s.search();
    EXPECT_EQ(s.buttons(), QStringLiteral("0011"));
    list->Panel6->FlatButton3->click();
    EXPECT_EQ(s.footer(), QStringLiteral("1/0/0"));
    list->Panel6->FlatButton4->click();
    EXPECT_EQ(s.footer(), QStringLiteral("1/0/0"));
    name->clear();
    s.search();
    EXPECT_EQ(s.footer(), QStringLiteral("1/3/23"));
    EXPECT_TRUE(s.state.messages.shown().isEmpty()) << s.state.messages.texts().join(u'\n').toStdString();
}

TEST_P(ListPaging, FiltersAndDates)
{
    ListSession s(GetParam().kind(), GetParam().edition);
    // Names and persons contain a quote, a percent sign and underscores to check that the filter
    // text is matched literally, not as SQL wildcards.
    s.add(Row{QStringLiteral("O'Brien询问"), QStringLiteral("张三"), QStringLiteral("2024-03-04 23:59:59"), QStringLiteral("2024-03-05 00:00:00")});
    s.add(Row{QStringLiteral("百分之100%"), QStringLiteral("李_四"), QStringLiteral("2024-03-05 00:00:00"), QStringLiteral("2024-03-06 10:00:00")});
    s.add(Row{QStringLiteral("a_b"), QStringLiteral("张三丰"), QStringLiteral("2024-03-05 23:59:59"), {}});
    s.add(Row{QStringLiteral("axb"), QStringLiteral("王某"), QStringLiteral("2024-03-06 08:00:00"), QStringLiteral("2024-03-07 08:00:00")});
    RecordListWindow *list = s.open();
    EXPECT_EQ(s.footer(), QStringLiteral("1/1/4"));
    // The first date picker starts 30 days back (60 in the network inquiry list).
    EXPECT_EQ(list->dtPk_B->date(), QDate(2024, 5, 6).addDays(test::isNetworkInquiry(GetParam()) ? -60 : -30));
    EXPECT_EQ(list->dtPk_E->date(), QDate(2024, 5, 6));
    EXPECT_FALSE(list->dtPk_b_ck->isChecked());

    QLineEdit *name = list->filter(QStringLiteral("edtBLMC"));
    QLineEdit *person = list->filter(QStringLiteral("edtTHDXXM"));
    EXPECT_EQ(person->maxLength(), 8);
    const auto found = [&](const QString &n, const QString &p) {
        name->setText(n);
        person->setText(p);
        s.search();
        return s.names().join(u',');
    };
    EXPECT_EQ(found(QStringLiteral("'"), {}), QStringLiteral("O'Brien询问"));
    EXPECT_EQ(found(QStringLiteral("0%"), {}), QStringLiteral("百分之100%"));
    // The underscore does not stand for any one character: axb is not found, only a_b.
    EXPECT_EQ(found(QStringLiteral("_"), {}), QStringLiteral("a_b"));
    EXPECT_EQ(found({}, QStringLiteral("_")), QStringLiteral("百分之100%"));
    // A name of blanks alone is no filter. 张三 matches both 张三 and 张三丰 as part of a name, and the
    // rows come newest first.
    EXPECT_EQ(found(QStringLiteral("  "), QStringLiteral("张三")), QStringLiteral("a_b,O'Brien询问"));
    EXPECT_EQ(found(QStringLiteral(" a"), {}), QString()); // blanks typed are searched
    found({}, {});

    // Each bound is used only when its check box is on, and the dates are set only for the bounds
    // in use.
    const auto dated = [&](std::optional<QDate> first, std::optional<QDate> last) {
        list->dtPk_b_ck->setChecked(bool(first));
        list->dtPk_E_ck->setChecked(bool(last));
        if (first)
            list->dtPk_B->setDate(*first);
        if (last)
            list->dtPk_E->setDate(*last);
        s.search();
        return s.names().join(u',');
    };
    const QDate d4(2024, 3, 4), d5(2024, 3, 5), d6(2024, 3, 6);
    // From the 5th, going by start time, O'Brien drops out because it starts one second before
    // that day.
    EXPECT_EQ(dated(d5, std::nullopt), QStringLiteral("axb,a_b,百分之100%"));
    // Up to the 5th, the whole day counts: a_b starting at 23:59:59 is in, while axb starting on
    // the 6th is out.
    EXPECT_EQ(dated(std::nullopt, d5), QStringLiteral("a_b,百分之100%,O'Brien询问"));
    EXPECT_EQ(dated(d5, d5), QStringLiteral("a_b,百分之100%"));
    // Two days compare the end times: the record without one drops out.
    EXPECT_EQ(dated(d4, d6), QStringLiteral("百分之100%,O'Brien询问"));
    EXPECT_TRUE(s.state.messages.shown().isEmpty());

    // An end before the begin: the list's own message, the focus on the end, no search.
    execSql(s.db(), QStringLiteral("DELETE FROM %1").arg(GetParam().kind().table));
    // The list is made the active window so the focus move to the end picker can be checked with
    // hasFocus.
    QApplication::setActiveWindow(list);
    EXPECT_EQ(dated(d6, d5), QStringLiteral("百分之100%,O'Brien询问"));
    ASSERT_EQ(s.state.messages.shown().size(), 1);
    const MessageRequest &m = s.state.messages.shown().first();
    const QString expected = test::isNetworkInquiry(GetParam())
                                 ? QStringLiteral("日期（止）不能早于日期（起），请重新输入!")
                                 : QStringLiteral("检查日期（止）不能早于检查日期（起），请重新输入!");
    EXPECT_EQ(m.text, expected);
    EXPECT_EQ(m.caption, QStringLiteral("提示"));
    EXPECT_EQ(m.icon, MsgIcon::Stop);
    EXPECT_EQ(s.footer(), QStringLiteral("1/1/2"));
    EXPECT_TRUE(list->dtPk_E->hasFocus());
}

TEST_P(ListPaging, SearchesReadOnlyTheOwnersEntriesOfTheListIndex)
{
    ListSession s(GetParam().kind(), GetParam().edition);
    const KindDescription &kind = GetParam().kind();
    // 35 own records make 4 pages at 10 a page, the last holding 5. The 40 records of another
    // owner must be skipped by the index rather than read and discarded.
    s.addNumbered(35);
    for (int i = 0; i < 40; ++i)
        s.add(Row{QStringLiteral("他人记录%1").arg(i), QStringLiteral("王某"), {}, {}, QStringLiteral("other")});
    const Dialect dialect(engineOf(s.db()));
    const bool maria = dialect.engine() == Engine::MariaDb;
    const QString index = schema::IndexName(kind.table, schema::RecordListIndexColumns(kind.table));
    const ListCriteria every{{QString(), QString()}, std::nullopt, std::nullopt};
    // 记录1 matches 记录10 to 记录19, which is exactly 10 rows on one page. The person filter 王 matches
    // all 35, so page 3 is full.
    const ListCriteria named{{QStringLiteral("记录1"), QString()}, std::nullopt, std::nullopt};
    const ListCriteria person{{QString(), QStringLiteral("王")}, std::nullopt, std::nullopt};
    const struct { const char *what; ListCriteria criteria; int page; int rows; } cases[] = {
        {"name filter, one page", named, 1, 10},
        {"middle page", every, 2, 10},
        {"first page", every, 1, 10},
        {"person filter, middle page", person, 3, 10},
        {"last page", every, 4, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The query is built for the owner admin. An empty optional would mean no statement was
        // made for these criteria.
        const std::optional<PagedQuery> query = RecordListQuery(kind, dialect, QStringLiteral("admin"), c.criteria);
        ASSERT_TRUE(query);
        Paging paging;
        // count() reads the total for the query before the page is chosen; pageStatement then
        // gives the SQL with its bound values for CurrentPage.
        paging.count(s.db(), *query);
        paging.CurrentPage = c.page;
        const BoundStatement page = paging.pageStatement(*query, dialect);
        EXPECT_EQ(selectRows(s.db(), page.sql, page.values).size(), c.rows);
        // Each read of the table goes through the list index by owner, or by key.
        const QString explain = maria ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ");
        bool listIndexUsed = false;
        for (const QSqlRecord &r : selectRows(s.db(), explain + page.sql, page.values)) {
            if (maria) {
                if (r.value(QStringLiteral("table")).toString() != kind.table)
                    continue;
                const QString key = r.value(QStringLiteral("key")).toString();
                const QString type = r.value(QStringLiteral("type")).toString();
                // ref on the list index or eq_ref on the primary key: any other access to the
                // table, such as a full scan, fails the test.
                EXPECT_TRUE((key == index && type == QLatin1String("ref")) || (key == QLatin1String("PRIMARY") && type == QLatin1String("eq_ref")))
                    << key.toStdString() << " " << type.toStdString();
                listIndexUsed = listIndexUsed || key == index;
            } else {
                const QString detail = r.value(QStringLiteral("detail")).toString();
                // The table name is matched with a space on each side, so BLXX does not also match
                // plan lines for BLXX_CSBL.
                if (!detail.contains(QLatin1Char(' ') + kind.table + QLatin1Char(' ')))
                    continue;
                // SQLite must search the list index with the owner column YHBH as its first
                // constraint, or look rows up by rowid.
                EXPECT_TRUE(detail.contains(QStringLiteral("INDEX ") + index + QStringLiteral(" (YHBH=?"))
                            || detail.contains(QStringLiteral("INTEGER PRIMARY KEY (rowid=?)")))
                    << detail.toStdString();
                listIndexUsed = listIndexUsed || detail.contains(index);
            }
        }
        // Key lookups alone are not enough: at least one read of each page statement has to use
        // the list index.
        EXPECT_TRUE(listIndexUsed) << page.sql.toStdString();
    }
}

// A filter column missing from RecordListIndexColumns fails here, so a new filter needs its column
// added to the list index as well.
TEST(ListIndex, HoldsTheColumnsOfEveryRecordListsFilters)
{
    for (const KindDescription *kind : RecordKinds()) {
        const QStringList columns = schema::RecordListIndexColumns(kind->table);
        for (const auto &filter : kind->list.filters)
            EXPECT_TRUE(columns.contains(filter.column, Qt::CaseInsensitive)) << kind->table.toStdString() << " " << filter.column.toStdString();
    }
}
