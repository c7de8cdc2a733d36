// The footer of the paged lists: how text reaches its page-size box, and what a search
// shows, on a real SQLite file.
#include "widgets/pagingbar.h"
#include "widgets/recordtable.h"

#include "core/error.h"
#include "platform/db/sql.h"

#include "support/sqlite_file.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace bilu;

namespace {

// Each test starts with 25 rows named 1 to 25, and the model shows only the name column.
// searchRequested is wired to search, so page moves and page-size changes re-run the query.
class Footer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        file.exec(QStringLiteral("CREATE TABLE doc (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT)"));
        for (int i = 1; i <= 25; ++i)
            execSql(file.db(), QStringLiteral("INSERT INTO doc (name) VALUES (?)"), {QString::number(i)});
        model.setColumns({{QStringLiteral("名称"), QStringLiteral("name")}});
        QObject::connect(&bar, &PagingBar::searchRequested, [this] { search(); });
    }
    // Every search is a SQLite query over doc, filling the model for the bar's current page.
    void search() { bar.search(file.db(), Dialect(Engine::Sqlite), PagedQuery(QStringLiteral("doc")), &model); }
    // The format is current/pages/count:first-last. "1/3/25:25-16" reads as page 1 of 3, 25 rows,
    // with names 25 down to 16 on the page, i.e. ten rows shown newest first.
    QString shown() const
    {
        return bar.lblcurpage->text() + u'/' + bar.lblpages->text() + u'/' + bar.lblcnt->text() + u':'
               + model.text(0, QStringLiteral("name")) + u'-' + model.text(model.rowCount() - 1, QStringLiteral("name"));
    }
    // The four digits are the enabled states of the first, previous, next and last buttons, in
    // that order.
    QString buttons() const
    {
        QString s;
        for (const QPushButton *b : {bar.FlatButton1, bar.FlatButton2, bar.FlatButton3, bar.FlatButton4})
            s += b->isEnabled() ? u'1' : u'0';
        return s;
    }
    // Each character goes in as a text-only key press and release, with no key code.
    void type(const QString &text)
    {
        for (const QChar c : text) {
            QTest::sendKeyEvent(QTest::Press, bar.edttk, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, bar.edttk, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // An input-method commit inserts text without any key events.
    void commit(const QString &text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(bar.edttk, &event);
    }

    test::SqliteFile file;
    PagingBar bar;
    RecordTableModel model;
};

} // namespace

TEST_F(Footer, PagesCountsAndButtons)
{
    search();
    EXPECT_EQ(shown(), QStringLiteral("1/3/25:25-16"));
    // On page 1, first and previous are disabled.
    EXPECT_EQ(buttons(), QStringLiteral("0011"));
    bar.FlatButton3->click();
    EXPECT_EQ(shown(), QStringLiteral("2/3/25:15-6"));
    EXPECT_EQ(buttons(), QStringLiteral("1111"));
    bar.FlatButton4->click();
    EXPECT_EQ(shown(), QStringLiteral("3/3/25:5-1"));
    // On the last page, next and last are disabled: page 3 holds rows 5 down to 1.
    EXPECT_EQ(buttons(), QStringLiteral("1100"));
    bar.FlatButton3->click(); // stays on the last page and searches again
    EXPECT_EQ(shown(), QStringLiteral("3/3/25:5-1"));
    bar.FlatButton1->click();
    EXPECT_EQ(shown(), QStringLiteral("1/3/25:25-16"));
    bar.FlatButton2->click();
    // Previous on page 1 stays on page 1.
    EXPECT_EQ(shown(), QStringLiteral("1/3/25:25-16"));
}

// Starts on page 3 so that a restart is visible. Each accepted size re-runs the search from page
// 1: a size of 5 gives 25 / 5 = 5 pages, with page 1 showing 25 to 21.
TEST_F(Footer, EveryWayTextArrivesStartsAgainOnPageOne)
{
    search();
    bar.FlatButton4->click();
    bar.edttk->setFocus();
    bar.edttk->selectAll();

    type(QStringLiteral("x")); // a letter is dropped and nothing runs
    EXPECT_EQ(bar.edttk->text(), QStringLiteral("10"));
    EXPECT_EQ(bar.paging().CurrentPage, 3);

    type(QStringLiteral("5")); // replaces the selection
    EXPECT_EQ(bar.edttk->text(), QStringLiteral("5"));
    EXPECT_EQ(shown(), QStringLiteral("1/5/25:25-21"));

    bar.FlatButton3->click();
    bar.edttk->selectAll();
    // The whole paste is refused because of its line break, and the box keeps 5.
    QApplication::clipboard()->setText(QStringLiteral("2\n0")); // a pasted line break is no digit
    bar.edttk->paste();
    EXPECT_EQ(bar.edttk->text(), QStringLiteral("5"));
    bar.edttk->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("20"));
    bar.edttk->paste();
    // A size of 20 gives 2 pages, with 25 down to 6 on page 1.
    EXPECT_EQ(shown(), QStringLiteral("1/2/25:25-6"));

    bar.FlatButton3->click();
    bar.edttk->selectAll();
    commit(QStringLiteral("三")); // an input method's Chinese number is refused
    EXPECT_EQ(bar.edttk->text(), QStringLiteral("20"));
    bar.edttk->selectAll();
    commit(QStringLiteral("7"));
    // A size of 7 gives 4 pages (25 / 7 rounded up), with 25 down to 19 on page 1.
    EXPECT_EQ(shown(), QStringLiteral("1/4/25:25-19"));
}

TEST_F(Footer, EmptiedBoxAndZeroTakeTwelveTooLargeIsRefused)
{
    search();
    bar.FlatButton3->click();
    bar.edttk->setFocus();
    bar.edttk->end(false);
    // Two backspaces empty the box that held 10. It falls back to 12 and restarts: 3 pages, with
    // 25 down to 14 on page 1.
    QTest::keyClick(bar.edttk, Qt::Key_Backspace);
    QTest::keyClick(bar.edttk, Qt::Key_Backspace);
    EXPECT_EQ(bar.edttk->text(), QStringLiteral("12"));
    EXPECT_EQ(shown(), QStringLiteral("1/3/25:25-14"));

    bar.FlatButton3->click();
    bar.edttk->selectAll();
    // A typed zero also yields 12, and the search restarts from page 2 to page 1.
    type(QStringLiteral("0"));
    EXPECT_EQ(bar.edttk->text(), QStringLiteral("12"));
    EXPECT_EQ(bar.paging().CurrentPage, 1);

    // Too large for a whole number: the conversion fails before any statement runs.
    bar.FlatButton4->click();
    bar.edttk->setText(QStringLiteral("99999999999"));
    EXPECT_THROW(search(), Error);
    // The model keeps the last results: with a size of 12, page 3 holds the single row named 1.
    EXPECT_EQ(shown(), QStringLiteral("3/3/25:1-1"));
}

TEST_F(Footer, AnEmptyResultKeepsTheButtonsAndNeverReachesPageZero)
{
    file.exec(QStringLiteral("DELETE FROM doc"));
    search();
    // An empty result shows page 1 of 0 with no names. Next and last then leave the page at 1
    // rather than 0.
    EXPECT_EQ(shown(), QStringLiteral("1/0/0:-"));
    EXPECT_EQ(model.rowCount(), 0);
    bar.FlatButton3->click();
    bar.FlatButton4->click();
    EXPECT_EQ(bar.paging().CurrentPage, 1);
    EXPECT_EQ(shown(), QStringLiteral("1/0/0:-"));
}
