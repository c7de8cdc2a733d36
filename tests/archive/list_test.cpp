// The incoming and outgoing lists, offscreen, in both editions: what they show, their
// filters and the commands that open the dialogs.
#include "archive_fixture.h"

#include "archive/documentdialogs.h"
#include "archive/documentlist.h"

#include "app/screens.h"
#include "services/dictionaryitems.h"
#include "widgets/pagingbar.h"
#include "widgets/screenregistry.h"

#include "support/text_arrival.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <functional>
#include <tuple>

using namespace bilu;
using namespace bilu::test;

namespace {

// Collects the text of one field from every row the list's row model holds, in row order, so a
// test can compare what the list shows with an expected list of numbers; an empty model gives an
// empty list.
QStringList column(DocumentList *list, const QString &field)
{
    QStringList values;
    for (int r = 0; r < list->rows()->rowCount(); ++r)
        values << list->rows()->text(r, field);
    return values;
}

// Walks the header by visual position and maps each position to its logical column, skipping
// hidden ones, so the titles come out in the left-to-right order on screen rather than in model
// order.
QStringList visibleTitles(const QTableView *grid)
{
    QStringList titles;
    const QHeaderView *header = grid->horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (!grid->isColumnHidden(logical))
            titles << grid->model()->headerData(logical, Qt::Horizontal).toString();
    }
    return titles;
}

// Sets the current index on a cell of the row and then emits clicked by hand, because
// setCurrentIndex alone does not emit clicked; the list then treats the row as chosen by a mouse
// click.
void clickRow(DocumentList *list, int row)
{
    const QModelIndex index = list->rows()->index(row, 2);
    list->DBGrid->setCurrentIndex(index);
    emit list->DBGrid->clicked(index);
}

// A list made as the main window makes it: it frees itself when it closes.
struct OpenList
{
    // The list is made with new and tracked by a QPointer, so when it deletes itself after closing
    // the pointer turns null instead of dangling.
    OpenList(DocumentDirection direction, const Edition &edition) : list(new DocumentList(direction, edition)) {}
    // Deleting through a null QPointer is a no-op, so this is harmless when the list has already
    // freed itself.
    ~OpenList() { delete list.data(); }
    DocumentList *operator->() const { return list; }
    // A deleteLater posted on close only runs when deferred deletions are delivered, so they are
    // sent here; the QPointer then shows whether the list is gone.
    bool stillOpen()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !list.isNull();
    }
    QPointer<DocumentList> list;
};

} // namespace

class Lists : public ArchiveTest
{
protected:
    // Reads the last text the world's message stub recorded, so tests can check for a prompt or
    // refusal without a real message box.
    QString lastMessage() const { return world.state.messages.lastText(); }
};
// Parameterizes the Lists tests; world.network() and world.edition() below tell the two editions
// apart.
BILU_BOTH_EDITIONS(Lists);

TEST_P(Lists, ShowOnlyTheOfficersRowsOfTheirDirectionNewestFirst)
{
    // Four rows: two of the officer in this direction, one outgoing, one of another officer. Only
    // I-1 and I-2 should show, later first.
    world.addRow(DocumentDirection::Incoming, QStringLiteral("I-1"));
    world.addRow(DocumentDirection::Outgoing, QStringLiteral("O-1"));
    world.addRow(DocumentDirection::Incoming, QStringLiteral("I-X"), OtherOfficer);
    world.addRow(DocumentDirection::Incoming, QStringLiteral("I-2"));

    OpenList incoming(DocumentDirection::Incoming, world.edition());
    EXPECT_EQ(incoming->windowTitle(), QStringLiteral("收文管理"));
    EXPECT_EQ(column(incoming.list, QStringLiteral("SFWBH")), QStringList({QStringLiteral("I-2"), QStringLiteral("I-1")}));
    const QStringList titles = visibleTitles(incoming->DBGrid);
    // The incoming grid shows 16 columns, the date first and 盒号 last; the FJ field is not even in
    // the list's record.
    EXPECT_EQ(titles.size(), 16);
    EXPECT_EQ(titles.mid(0, 3), QStringList({QStringLiteral("来文日期"), QStringLiteral("来文单位"), QStringLiteral("收文编号")}));
    EXPECT_EQ(titles.last(), QStringLiteral("盒号"));
    EXPECT_FALSE(incoming->rows()->record(0).contains(QStringLiteral("FJ")));

    OpenList outgoing(DocumentDirection::Outgoing, world.edition());
    EXPECT_EQ(column(outgoing.list, QStringLiteral("SFWBH")), QStringList({QStringLiteral("O-1")}));
    EXPECT_EQ(visibleTitles(outgoing->DBGrid).first(), QStringLiteral("发文日期"));
    // The footer's count label shows how many rows match, here the single outgoing row.
    EXPECT_EQ(outgoing->footer()->lblcnt->text(), QStringLiteral("1"));

    // Network filters are typed; standalone ones list "全部" and the officer's items.
    const int kinds = IniListItems(world.edition().listFile(), QStringLiteral("公文种类")).size();
    ASSERT_GT(kinds, 0);
    // Network editions leave the kind combo empty; standalone ones add one entry ahead of the ini
    // items, so three kinds give four entries.
    EXPECT_EQ(incoming->cmbGWZL->count(), world.network() ? 0 : kinds + 1);
    if (!world.network()) {
        EXPECT_EQ(incoming->cmbDW->currentText(), QStringLiteral("全部"));
    }
}

TEST_P(Lists, AHighlightedRowIsTheChosenRow)
{
    OpenList list(DocumentDirection::Incoming, world.edition());
    // Each onDialog handler is set up before the click that opens its dialog; this one registers
    // S-9 so the list has a row.
    onDialog<DocumentRegistrationDialog>([](DocumentRegistrationDialog *d) {
        enterText(d->fields->edtSFWBH, QStringLiteral("S-9"));
        d->btnSaveClick();
    });
    list->btnNew->click();
    // Highlighted by the keys, never clicked: 修改 and 收文归档 take it.
    list->DBGrid->setFocus();
    // selectRow is used instead of clickRow, so clicked is never emitted and only the selection
    // marks the row.
    list->DBGrid->selectRow(0);
    world.state.messages.clear();
    bool opened = false;
    onDialog<DocumentRegistrationDialog>([&](DocumentRegistrationDialog *d) {
        opened = true;
        EXPECT_EQ(d->fields->edtSFWBH->text(), QStringLiteral("S-9"));
        d->btnQuit1->click();
    });
    list->btnEdit->click();
    EXPECT_TRUE(opened);
    opened = false;
    // Selects row 0 again before 收文归档, so the archive command also finds a highlighted row rather
    // than a clicked one.
    list->DBGrid->selectRow(0);
    onDialog<DocumentArchiveDialog>([&](DocumentArchiveDialog *d) {
        opened = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("收文归档-登记"));
        d->close();
    });
    list->FlatButton5->click();
    EXPECT_TRUE(opened);
    // No message at all was recorded, so neither command answered with 请选择记录！.
    EXPECT_EQ(world.state.messages.texts(), QStringList());
}

TEST_P(Lists, RegisterChangeArchiveAndDeleteFromTheList)
{
    OpenList list(DocumentDirection::Outgoing, world.edition());
    onDialog<DocumentRegistrationDialog>([](DocumentRegistrationDialog *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("发文登记"));
        // A new registration starts with an empty RowId; a change opened from the list carries the
        // row's id.
        EXPECT_TRUE(d->RowId.isEmpty());
        enterText(d->fields->edtSFWBH, QStringLiteral("F-1"));
        d->btnSaveClick();
    });
    list->btnNew->click();
    ASSERT_EQ(column(list.list, QStringLiteral("SFWBH")), QStringList({QStringLiteral("F-1")}));
    // Saving from the outgoing list stores LB as 发文 in the shared SFWGL table.
    EXPECT_EQ(world.value(QStringLiteral("SELECT LB FROM SFWGL")).toString(), QStringLiteral("发文"));

    // Nothing chosen since the list opened: every command on a row is refused.
    for (QPushButton *button : {list->btnEdit, list->btnDelete, list->FlatButton5}) {
        // Messages are cleared on each pass, so the last message belongs to this button alone.
        world.state.messages.clear();
        button->click();
        EXPECT_EQ(lastMessage(), QStringLiteral("请选择记录！"));
    }

    clickRow(list.list, 0);
    onDialog<DocumentRegistrationDialog>([](DocumentRegistrationDialog *d) {
        EXPECT_EQ(d->fields->edtSFWBH->text(), QStringLiteral("F-1"));
        // Pasted arrival checks that a pasted title reaches the field and is saved like typed
        // text.
        enterText(d->fields->edtWJTH, QStringLiteral("改后的题号"), Arrival::Pasted);
        d->btnSaveClick();
    });
    list->btnEdit->click();
    EXPECT_EQ(column(list.list, QStringLiteral("WJTH")), QStringList({QStringLiteral("改后的题号")}));

    onDialog<DocumentArchiveDialog>([](DocumentArchiveDialog *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("发文归档-登记"));
        // Clearing the combo's index first empties the year, so the input-method text alone ends
        // up as GDNF.
        d->cmbGDNF->setCurrentIndex(-1);
        enterText(d->cmbGDNF->lineEdit(), QStringLiteral("2024"), Arrival::InputMethod);
        d->btnSaveClick();
    });
    list->FlatButton5->click();
    EXPECT_EQ(column(list.list, QStringLiteral("GDNF")), QStringList({QStringLiteral("2024")}));

    // A double click opens the change without a chosen row.
    onDialog<DocumentRegistrationDialog>([](DocumentRegistrationDialog *d) {
        EXPECT_FALSE(d->RowId.isEmpty());
        d->btnQuit1->click();
    });
    emit list->DBGrid->doubleClicked(list->rows()->index(0, 0));

    // Delete asks for confirmation: Cancel keeps the row, OK removes it from both the list and the
    // table, and the list stays open.
    world.state.messages.answer(IdCancel);
    list->btnDelete->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("真的要删除吗？"));
    EXPECT_EQ(list->rows()->rowCount(), 1);
    world.state.messages.answer(IdOk);
    list->btnDelete->click();
    EXPECT_EQ(list->rows()->rowCount(), 0);
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM SFWGL")), 0);
    EXPECT_TRUE(list.stillOpen());
}

TEST_P(Lists, PagesOfTheOfficersRows)
{
    // Reports whether the four paging buttons are enabled, in footer order: 首页, 上一页, 下一页, 尾页.
    const auto buttons = [](DocumentList *list) {
        const PagingBar *f = list->footer();
        return std::tuple{f->FlatButton1->isEnabled(), f->FlatButton2->isEnabled(), f->FlatButton3->isEnabled(),
                          f->FlatButton4->isEnabled()};
    };
    // The footer as current page, number of pages and number of matching rows.
    const auto footer = [](DocumentList *list) {
        const PagingBar *f = list->footer();
        return QStringList{f->lblcurpage->text(), f->lblpages->text(), f->lblcnt->text()};
    };
    // Another officer's row is never counted; with 23 own rows the footer must still say 23, not
    // 24.
    world.addRow(DocumentDirection::Incoming, QStringLiteral("Q-1"), OtherOfficer);
    int added = 0;
    // Rows of the officer, then what the list shows on its last page after 尾页.
    struct Case
    {
        int rows;
        QStringList footerFirst, footerLast;
        int lastPageRows;
    };
    // Page size is 10. With 23 rows: ceil(23/10) = 3 pages, the last page holds 23 − 20 = 3 rows,
    // and its last row is P-1 because rows are newest first.
    for (const Case &c : QList<Case>{{10, {"1", "1", "10"}, {"1", "1", "10"}, 10},
                                     {11, {"1", "2", "11"}, {"2", "2", "11"}, 1},
                                     {23, {"1", "3", "23"}, {"3", "3", "23"}, 3}}) {
        // added carries over between cases, so each case only adds the rows it is short of, and
        // every list is opened afresh.
        while (added < c.rows)
            world.addRow(DocumentDirection::Incoming, QStringLiteral("P-%1").arg(++added));
        OpenList list(DocumentDirection::Incoming, world.edition());
        SCOPED_TRACE(c.rows);
        EXPECT_EQ(footer(list.list), c.footerFirst);
        EXPECT_EQ(list->rows()->rowCount(), 10);
        EXPECT_EQ(list->rows()->text(0, QStringLiteral("SFWBH")), QStringLiteral("P-%1").arg(c.rows));
        const bool several = c.rows > 10;
        // On the first page 首页 and 上一页 are off; 下一页 and 尾页 are on only when there is a second
        // page.
        EXPECT_EQ(buttons(list.list), std::tuple(false, false, several, several));
        list->footer()->FlatButton4->click();
        EXPECT_EQ(footer(list.list), c.footerLast);
        EXPECT_EQ(list->rows()->rowCount(), c.lastPageRows);
        EXPECT_EQ(list->rows()->text(c.lastPageRows - 1, QStringLiteral("SFWBH")), QStringLiteral("P-1"));
        EXPECT_EQ(buttons(list.list), std::tuple(several, several, false, false));
        list->footer()->FlatButton3->click(); // 下一页 on the last page stays there
        EXPECT_EQ(footer(list.list), c.footerLast);
    }

    // This list holds the 23 rows the last case left; one 下一页 puts it on page 2, between both
    // ends, so all four buttons are on.
    OpenList list(DocumentDirection::Incoming, world.edition());
    list->footer()->FlatButton3->click();
    EXPECT_EQ(buttons(list.list), std::tuple(true, true, true, true));
    // After paging, 修改 acts on the current row of the page shown.
    clickRow(list.list, 1);
    list->footer()->FlatButton1->click();
    onDialog<DocumentRegistrationDialog>([](DocumentRegistrationDialog *d) {
        EXPECT_EQ(d->fields->edtSFWBH->text(), QStringLiteral("P-23"));
    });
    list->btnEdit->click();

    // A narrower filter on page 3 keeps the page: two pages, nothing shown, buttons as they were.
    list->footer()->FlatButton4->click();
    // The filter keeps page 3, though only two pages now exist (11 rows over a size of 10), so no
    // row shows.
    enterText(list->edtWJZH, QStringLiteral("字P-1"));
    list->btnSearch->click(); // P-1, P-10 .. P-19: 11 rows
    EXPECT_EQ(footer(list.list), QStringList({"3", "2", "11"}));
    EXPECT_EQ(list->rows()->rowCount(), 0);
    EXPECT_EQ(buttons(list.list), std::tuple(true, true, false, false));
    // Nothing matches: zero counts, the page stays, the buttons too.
    list->edtWJZH->clear();
    // With no match the counts drop to 0 while the page number and buttons stay as the previous
    // search left them.
    enterText(list->edtWJZH, QStringLiteral("无此号"));
    list->btnSearch->click();
    EXPECT_EQ(footer(list.list), QStringList({"3", "0", "0"}));
    EXPECT_EQ(buttons(list.list), std::tuple(true, true, false, false));

    // The size box: each change starts on page 1; emptied, it takes 12.
    list->edtWJZH->clear();
    list->btnSearch->click();
    list->footer()->edttk->setFocus();
    list->footer()->edttk->selectAll();
    enterText(list->footer()->edttk, QStringLiteral("5"));
    // Size 5: ceil(23/5) = 5 pages, back on page 1, 5 rows shown.
    EXPECT_EQ(footer(list.list), QStringList({"1", "5", "23"}));
    EXPECT_EQ(list->rows()->rowCount(), 5);
    list->footer()->edttk->selectAll();
    QTest::keyClick(list->footer()->edttk, Qt::Key_Delete);
    // An emptied size box falls back to 12: ceil(23/12) = 2 pages, and page 1 shows 12 rows.
    EXPECT_EQ(list->footer()->edttk->text(), QStringLiteral("12"));
    EXPECT_EQ(footer(list.list), QStringList({"1", "2", "23"}));
    EXPECT_EQ(list->rows()->rowCount(), 12);
}

TEST_P(Lists, FiltersMatchTheirTextLiterally)
{
    // The units hold a quote, a percent sign and an underscore, plus a near match for each, so
    // pattern characters in a filter would show as extra rows.
    const QList<std::pair<QString, QString>> rows = {{QStringLiteral("A-1"), QStringLiteral("O'Brien 50%")},
                                                     {QStringLiteral("A-2"), QStringLiteral("O'Brien 5000")},
                                                     {QStringLiteral("A-3"), QStringLiteral("a_b")},
                                                     {QStringLiteral("A-4"), QStringLiteral("axb")}};
    for (const auto &[number, unit] : rows)
        world.addRow(DocumentDirection::Incoming, number, Officer, unit);
    OpenList list(DocumentDirection::Incoming, world.edition());
    struct Case
    {
        QString unit;
        QStringList numbers;
    };
    // '%' and '_' match only themselves, the quote does no harm, and 全部 sets no unit filter,
    // giving all four rows newest first.
    for (const Case &c : QList<Case>{{QStringLiteral("'Brien 50%"), {QStringLiteral("A-1")}},
                                     {QStringLiteral("_"), {QStringLiteral("A-3")}},
                                     {QStringLiteral("全部"), {QStringLiteral("A-4"), QStringLiteral("A-3"), QStringLiteral("A-2"), QStringLiteral("A-1")}},
                                     {QStringLiteral("%"), {QStringLiteral("A-1")}}}) {
        // The edit text is emptied before each entry so the new unit replaces the old one instead
        // of being appended.
        list->cmbDW->setEditText(QString());
        enterText(list->cmbDW->lineEdit(), c.unit, Arrival::InputMethod);
        list->btnSearch->click();
        EXPECT_EQ(column(list.list, QStringLiteral("SFWBH")), c.numbers) << c.unit.toStdString();
    }
    list->cmbDW->setEditText(QString());
    // With the unit cleared, the number filter alone picks A-2.
    enterText(list->edtWJZH, QStringLiteral("字A-2"));
    list->btnSearch->click();
    EXPECT_EQ(column(list.list, QStringLiteral("SFWBH")), QStringList({QStringLiteral("A-2")}));
}

TEST_P(Lists, DateFiltersAndTheirOrder)
{
    world.addRow(DocumentDirection::Incoming, QStringLiteral("D-1"), Officer, QStringLiteral("u"), QStringLiteral("2024-03-01"));
    world.addRow(DocumentDirection::Incoming, QStringLiteral("D-2"), Officer, QStringLiteral("u"), QStringLiteral("2024-03-02"));
    OpenList list(DocumentDirection::Incoming, world.edition());
    // Both bounds are on and both are 2024-03-02; D-2 matching shows the bounds include their own
    // day.
    list->days->dtPk_b_ck->setChecked(true);
    list->days->dtPk_E_ck->setChecked(true);
    list->days->dtPk_B->setDate(QDate(2024, 3, 2));
    list->days->dtPk_E->setDate(QDate(2024, 3, 2));
    list->btnSearch->click();
    EXPECT_EQ(column(list.list, QStringLiteral("SFWBH")), QStringList({QStringLiteral("D-2")}));

    // An end before the start is refused without a statement: the list stays as it was.
    list->days->dtPk_B->setDate(QDate(2024, 3, 3));
    world.state.messages.clear();
    list->btnSearch->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("来文日期（止）不能早于来文日期（起），请重新输入!"));
    EXPECT_EQ(column(list.list, QStringLiteral("SFWBH")), QStringList({QStringLiteral("D-2")}));

    // With the start bound off, only the end bound 03-02 applies, and both rows fall within it.
    list->days->dtPk_b_ck->setChecked(false);
    list->btnSearch->click();
    EXPECT_EQ(list->rows()->rowCount(), 2);
}

TEST_P(Lists, AFailingStatementClosesTheList)
{
    OpenList list(DocumentDirection::Incoming, world.edition());
    // Dropping the table makes the next query fail; the list reports the cause and then frees
    // itself.
    world.exec(QStringLiteral("DROP TABLE SFWGL"));
    list->btnSearch->click();
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("连接服务器失败，错误原因：")));
    EXPECT_FALSE(list.stillOpen());
}

TEST(ListScreens, AreRegisteredForBothEditions)
{
    // Each list screen is registered under a plain name and a _bd name.
    RegisterProgramScreens();
    for (const char *name : {"TfrmDASW_CX", "TfrmDASW_CX_bd", "TfrmDAFW_CX", "TfrmDAFW_CX_bd"})
        EXPECT_TRUE(IsScreenRegistered(QString::fromLatin1(name))) << name;
}
