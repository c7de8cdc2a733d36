// Archive lending, offscreen, in both editions: the lending list, the lending and return
// dialogs, and the archived-file and borrower pickers they open.
#include "archive_fixture.h"

#include "archive/archivepickers.h"
#include "archive/lendingdialogs.h"
#include "archive/lendinglist.h"

#include "app/screens.h"
#include "core/clock.h"
#include "core/error.h"
#include "platform/db/serialnumber.h"
#include "services/dictionaryitems.h"
#include "widgets/nullabledate.h"
#include "widgets/screenregistry.h"

#include "support/stations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

#include <memory>

using namespace bilu;
using namespace bilu::test;

namespace {

// Used as the unit of every lending() row; the unit filter later finds it by a typed substring.
const QString Unit = QStringLiteral("XX市人民政府"); // an entry of [收发文单位]

// Collects one field's text for each row of the window's model in display order, so whole columns
// can be compared.
template <class Window>
QStringList column(Window *window, const QString &field)
{
    QStringList values;
    for (int r = 0; r < window->rows()->rowCount(); ++r)
        values << window->rows()->text(r, field);
    return values;
}

template <class Window>
void clickRow(Window *window, int row)
{
    // The current index is set before clicked is emitted, so handlers reading the current row and
    // those reading the signal's index agree.
    QTableView *grid = window->grid->DBGrid;
    const QModelIndex index = window->rows()->index(row, 0);
    grid->setCurrentIndex(index);
    emit grid->clicked(index);
}

template <class Window>
void doubleClickRow(Window *window, int row)
{
    // Clicking first makes the row current, then the double-click signal is emitted for the same
    // index.
    clickRow(window, row);
    emit window->grid->DBGrid->doubleClicked(window->rows()->index(row, 0));
}

// A window made as its opener makes it, freed at the end unless it was.
template <class Window>
struct Made
{
    explicit Made(Window *w) : window(w) {}
    // Deleting through the QPointer frees nothing when the window has already destroyed itself,
    // since the pointer is then null.
    ~Made() { delete window.data(); }
    Window *operator->() const { return window; }
    Window *get() const { return window; }
    bool stillOpen()
    {
        // Posted events are flushed, deferred deletions included, so a window scheduled for
        // deletion is really gone before the check.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !window.isNull();
    }
    // QPointer becomes null when the window is destroyed, which is how stillOpen and the
    // destructor tell.
    QPointer<Window> window;
};

} // namespace

class Lendings : public ArchiveTest
{
protected:
    // Text of the last message recorded by the fixture, used to check what a click reported.
    QString lastMessage() const { return world.state.messages.lastText(); }

    // An archived document of the officer; returns its id.
    QString archived(const QString &number, const QString &fileNumber, const QString &reference, const QString &title,
                     const QString &direction = QStringLiteral("收文"), const QString &owner = Officer) const
    {
        // Direction text 发文 makes an outgoing row, and any other text an incoming one.
        const QString id = world.addRow(direction == QStringLiteral("发文") ? DocumentDirection::Outgoing
                                                                            : DocumentDirection::Incoming,
                                        number, owner);
        // Setting GDSJ gives the row an archive time; GDWJJH, WJZH and WJTH become the picker's
        // file number, reference and title.
        world.exec(QStringLiteral("UPDATE SFWGL SET GDWJJH = ?, WJZH = ?, WJTH = ?, GDSJ = ? WHERE id = ?"),
                   {fileNumber, reference, title, QDateTime(QDate(2024, 6, 1), QTime(10, 0)), id});
        return id;
    }

    // A lending written straight into the table; returns its id.
    QString lending(const QString &number, const QString &name, const QString &owner = Officer,
                    const QVariant &returned = QVariant(), const QString &day = QStringLiteral("2024-06-03")) const
    {
        // Borrower details are fixed, so only the number, name, owner, return date and day vary; a
        // null GHRQ leaves the lending outstanding.
        return execSql(world.db(),
                       QStringLiteral("INSERT INTO SFWGL_JY (JYBH, JYRQ, XM, XB, ZJMC, ZJHM, LXDH, LXDZ, DWMC, WJJH, WJZH, "
                                      "WJTM, JDR, BZ, BMBH, YHBH, GHRQ) VALUES (?, ?, ?, '男', '护照', 'E123', '555', "
                                      "'某路1号', ?, '9', '字9', '题9', '王五', '', '010101', ?, ?)"),
                       {number, day, name, Unit, owner, returned})
            .lastInsertId()
            .toString();
    }

    LendingStore store(const QString &owner = Officer) const
    {
        // The store is built on the edition's own connection with department 010101, the BMBH
        // checked later.
        return LendingStore(world.edition().connection(), world.kind, owner, QStringLiteral("010101"));
    }
};
BILU_BOTH_EDITIONS(Lendings);

TEST_P(Lendings, LendAPickedDocumentToAnEarlierBorrowerThenChangeReturnFindAndDeleteIt)
{
    // The title holds quotes so that the filling of dialog fields is checked with them.
    archived(QStringLiteral("S-1"), QStringLiteral("7"), QStringLiteral("X政发〔2024〕7号"), QStringLiteral("关于'汛期'的通知"));
    // S-2 belongs to another officer and must not appear in the picker.
    archived(QStringLiteral("S-2"), QStringLiteral("8"), QStringLiteral("其他"), QStringLiteral("其他"),
             QStringLiteral("收文"), OtherOfficer);
    lending(QStringLiteral("JY20200101001"), QStringLiteral("O'Brien"));
    // The other officer's lending must stay hidden from this list.
    lending(QStringLiteral("JY20200101002"), QStringLiteral("他人借阅"), OtherOfficer);

    Made list(new LendingList(world.edition()));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("档案借阅归还"));
    EXPECT_EQ(column(list.get(), QStringLiteral("XM")), QStringList({QStringLiteral("O'Brien")}));
    // Edit, delete and FlatButton7, the return button, each report the same message when no row is
    // selected.
    for (QPushButton *button : {list->btnEdit, list->btnDelete, list->FlatButton7}) {
        world.state.messages.clear();
        button->click();
        EXPECT_EQ(lastMessage(), QStringLiteral("请选择记录！"));
    }

    // The handler is registered before the click that opens the dialog.
    onDialog<LendingDialog>([this](LendingDialog *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("档案借阅"));
        // A new lending has no number until it is saved.
        EXPECT_TRUE(d->edtJYBH->text().isEmpty());
        onDialog<ArchivedFilePicker>([](ArchivedFilePicker *p) {
            // Only the officer's archived documents.
            EXPECT_EQ(column(p, QStringLiteral("SFWBH")), QStringList({QStringLiteral("S-1")}));
            doubleClickRow(p, 0);
        });
        // Button1 opens the archived-file picker, and the double-clicked row fills the file number
        // and title.
        d->Button1Click();
        EXPECT_EQ(d->edtWJJH->text(), QStringLiteral("7"));
        EXPECT_EQ(d->edtWJTM->text(), QStringLiteral("关于'汛期'的通知"));
        onDialog<BorrowerPicker>([](BorrowerPicker *p) {
            EXPECT_EQ(column(p, QStringLiteral("XM")), QStringList({QStringLiteral("O'Brien")}));
            doubleClickRow(p, 0);
        });
        // Button2 opens the borrower picker, which fills the borrower's unit, sex, document type
        // and address from their earlier lending.
        d->Button2Click();
        EXPECT_EQ(d->edtXM->text(), QStringLiteral("O'Brien"));
        EXPECT_EQ(d->cmbDW->currentText(), Unit);
        EXPECT_EQ(d->cmbXB->currentText(), QStringLiteral("男"));
        EXPECT_EQ(d->cmbZJLX->currentText(), QStringLiteral("护照"));
        EXPECT_EQ(d->edtLXDZ->text(), QStringLiteral("某路1号"));
        // The date, the receiver and the remarks are not the borrower's.
        EXPECT_EQ(d->dtJYRQ->date(), currentDate());
        EXPECT_TRUE(d->cmbJDR->currentText().isEmpty());
        d->btnSaveClick();
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(lastMessage(), QStringLiteral("保存成功"));
    });
    list->btnNew->click();
    // The day comes from the database, so the expected number matches the one the server builds.
    const QString today = DatabaseToday(world.db(), world.edition().dialect());
    ASSERT_EQ(list->rows()->rowCount(), 2);
    // Newest first, so the new lending is row 0; its serial is 001 because the fixture lending was
    // on another day.
    EXPECT_EQ(list->rows()->text(0, QStringLiteral("JYBH")), QStringLiteral("JY") + today + QStringLiteral("001"));
    EXPECT_EQ(list->rows()->text(0, QStringLiteral("WJJH")), QStringLiteral("7"));
    // The new row carries the store's department number.
    EXPECT_EQ(world.value(QStringLiteral("SELECT BMBH FROM SFWGL_JY WHERE JYBH LIKE 'JY2%' ORDER BY id DESC")).toString(),
              QStringLiteral("010101"));

    // A change writes back the number shown and keeps the owner.
    clickRow(list.get(), 0);
    onDialog<LendingDialog>([](LendingDialog *d) {
        EXPECT_EQ(d->edtXM->text(), QStringLiteral("O'Brien"));
        // The remark holds percent, underscore and quote, and must come back unchanged.
        retype(d->edtBZ, QStringLiteral("50%_'"));
        d->btnSaveClick();
    });
    list->btnEdit->click();
    EXPECT_EQ(list->rows()->text(0, QStringLiteral("BZ")), QStringLiteral("50%_'"));
    // Saving a change keeps the number drawn at creation.
    EXPECT_EQ(list->rows()->text(0, QStringLiteral("JYBH")), QStringLiteral("JY") + today + QStringLiteral("001"));

    // The return: a typed registrar, the return date shown.
    onDialog<ReturnDialog>([](ReturnDialog *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("档案归还"));
        // The borrower name cannot be edited, and the file picker button is disabled in the return
        // dialog.
        EXPECT_FALSE(d->edtXM->isEnabled() && !d->edtXM->isReadOnly());
        EXPECT_FALSE(d->Button1->isEnabled());
        d->dtGHRQ->setDate(QDate(2024, 7, 1));
        // The registrar is typed through the input-method path rather than chosen.
        enterText(d->cmbGHDJR->lineEdit(), QStringLiteral("张三"), Arrival::InputMethod);
        d->btnSaveClick();
    });
    list->FlatButton7->click();
    EXPECT_EQ(list->rows()->text(0, QStringLiteral("GHRQ")), QStringLiteral("2024-07-01"));
    EXPECT_EQ(list->rows()->text(0, QStringLiteral("GHDJR")), QStringLiteral("张三"));

    // Each filter finds it; the return box moves the days to the return date.
    struct Case
    {
        std::function<void(LendingList *)> set;
        QStringList numbers;
    };
    const QString mine = QStringLiteral("JY") + today + QStringLiteral("001");
    // The unit filter matches by substring, so both lendings show. The name filter with a quote
    // also gives both. WJJH 7 gives only the new one, since the fixture's is 9. WJZH 字9 gives only
    // the fixture. A return start date gives only the returned one. An end date on the fixture's
    // borrow day excludes the lending made on the database day.
    for (const Case &c : QList<Case>{
             {[](LendingList *l) { enterText(l->cmbDW->lineEdit(), QStringLiteral("人民"), Arrival::InputMethod); }, {mine, "JY20200101001"}},
             {[](LendingList *l) { enterText(l->edtXM, QStringLiteral("'Bri")); }, {mine, "JY20200101001"}},
             {[](LendingList *l) { enterText(l->edtWJJH, QStringLiteral("7")); }, {mine}},
             {[](LendingList *l) { enterText(l->edtWJZH, QStringLiteral("字9")); }, {"JY20200101001"}},
             {[](LendingList *l) {
                  l->chkGH->setChecked(true);
                  l->days->dtPk_b_ck->setChecked(true);
                  l->days->dtPk_B->setDate(QDate(2024, 7, 1));
              },
              {mine}},
             {[](LendingList *l) {
                  l->days->dtPk_E_ck->setChecked(true);
                  l->days->dtPk_E->setDate(QDate(2024, 6, 3));
              },
              {"JY20200101001"}}}) {
        // Every filter is reset before each case so cases do not add up.
        list->cmbDW->setEditText(QString());
        for (QLineEdit *e : {list->edtXM, list->edtWJJH, list->edtWJZH})
            e->clear();
        list->chkGH->setChecked(false);
        list->days->dtPk_b_ck->setChecked(false);
        list->days->dtPk_E_ck->setChecked(false);
        c.set(list.get());
        list->btnSearch->click();
        EXPECT_EQ(column(list.get(), QStringLiteral("JYBH")), c.numbers);
    }
    // The refusals of the day order name the column chosen.
    list->days->dtPk_b_ck->setChecked(true);
    list->days->dtPk_E_ck->setChecked(true);
    // A start date after the end date is refused; the message names the borrow-date column while
    // the return box is unchecked.
    list->days->dtPk_B->setDate(QDate(2024, 7, 2));
    list->days->dtPk_E->setDate(QDate(2024, 7, 1));
    list->btnSearch->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("借阅日期（止）不能早于借阅日期（起），请重新输入!"));
    // With the return box checked, the same dates are refused naming the return-date column.
    list->chkGH->setChecked(true);
    list->btnSearch->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("归还日期（止）不能早于归还日期（起），请重新输入!"));

    list->days->dtPk_b_ck->setChecked(false);
    list->days->dtPk_E_ck->setChecked(false);
    list->chkGH->setChecked(false);
    // All filters cleared, so the search again shows both lendings.
    list->btnSearch->click();
    clickRow(list.get(), 0);
    // The confirmation is answered OK in advance.
    world.state.messages.answer(IdOk);
    list->btnDelete->click();
    EXPECT_EQ(column(list.get(), QStringLiteral("JYBH")), QStringList({QStringLiteral("JY20200101001")}));
    // Two rows remain: the fixture's and the other officer's, which the list never showed.
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM SFWGL_JY")), 2);
    EXPECT_TRUE(list.stillOpen());
}

TEST_P(Lendings, NumbersComeFromTheDatabasesDayStartEachDayAtOneAndRunOut)
{
    const QString today = DatabaseToday(world.db(), world.edition().dialect());
    // A lending from an earlier day with serial 005 does not carry over, so today's count starts
    // at 001.
    lending(QStringLiteral("JY20200101005"), QStringLiteral("昨日"));
    Lending l;
    l.XM = QStringLiteral("O'Neil");
    l.JYRQ = QDate(2024, 6, 3);
    // The unit holds a quote, percent and underscore, and the remark is a lone quote.
    l.DWMC = QStringLiteral("单位'50%_");
    l.BZ = QStringLiteral("'");
    // Two adds on one day draw serials 001 and then 002.
    EXPECT_EQ(store().add(l), QStringLiteral("JY") + today + QStringLiteral("001"));
    EXPECT_EQ(store().add(l), QStringLiteral("JY") + today + QStringLiteral("002"));
    const std::optional<StoredLending> stored = store().loadNumber(QStringLiteral("JY") + today + QStringLiteral("002"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->fields.XM, l.XM);
    EXPECT_EQ(stored->fields.DWMC, l.DWMC);
    EXPECT_EQ(stored->fields.BZ, l.BZ);
    EXPECT_TRUE(stored->GHRQ.isNull());
    // GXSJ stays null until the lending is changed or returned.
    EXPECT_TRUE(world.value(QStringLiteral("SELECT GXSJ FROM SFWGL_JY WHERE id = ?"), {stored->id}).isNull());

    // The day's last serial used: refused, nothing written.
    lending(QStringLiteral("JY") + today + QStringLiteral("999"), QStringLiteral("满"));
    EXPECT_THROW(store().add(l), Error);
    // Four rows: the earlier-day lending, the two adds and the 999 row.
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM SFWGL_JY")), 4);

    // Another officer's lending is never changed, returned or deleted.
    const QString theirs = lending(QStringLiteral("JY20200101009"), QStringLiteral("他人"), OtherOfficer);
    EXPECT_FALSE(store().load(theirs));
    EXPECT_THROW(store().change(theirs, QStringLiteral("X"), l), Error);
    EXPECT_THROW(store().giveBack(theirs, QDate(2024, 1, 1), QString()), Error);
    EXPECT_FALSE(store().remove(theirs));
    EXPECT_EQ(world.value(QStringLiteral("SELECT XM FROM SFWGL_JY WHERE id = ?"), {theirs}).toString(), QStringLiteral("他人"));
}

TEST_P(Lendings, ConcurrentSavesOnTheServerDrawDistinctNumbers)
{
    if (!world.network())
        GTEST_SKIP() << "one station per local database";
    constexpr int Stations = 4;
    constexpr int Each = 10;
    // Each station gets its own connection and a store for officer 090 to 093.
    const test::StationsRun run = test::RunStations(world.serverAddress(), Stations, [](int s, const QSqlDatabase &db) {
        auto lender = std::make_shared<LendingStore>(db, EditionKind::Network, QStringLiteral("09%1").arg(s));
        return [lender](const test::StationReport &) {
            Lending l;
            l.XM = QStringLiteral("借阅人");
            for (int n = 0; n < Each; ++n)
                lender->add(l);
        };
    });
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join(QStringLiteral("; ")).toStdString();
    // 4 stations saving 10 each must give 40 distinct numbers.
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(DISTINCT JYBH) FROM SFWGL_JY")), Stations * Each);
}

TEST_P(Lendings, TwoDocumentsWithOneFileNumberAreToldApartByTheirRow)
{
    // Both documents share file number 1 and differ only by their row.
    const QString first = archived(QStringLiteral("S-1"), QStringLiteral("1"), QStringLiteral("字一"), QStringLiteral("题一"));
    const QString second = archived(QStringLiteral("S-2"), QStringLiteral("1"), QStringLiteral("字二"), QStringLiteral("题二"),
                                    QStringLiteral("发文"));
    Lending lent;
    lent.XM = QStringLiteral("借阅人");
    lent.WJJH = QStringLiteral("1");
    // WJID ties the outstanding lending to the second document's row, not to the file number.
    lent.WJID = second.toLongLong();
    store().add(lent);

    Made dialog(new LendingDialog(world.edition()));
    dialog->show();
    // Newest first: the second document is row 0.
    for (const auto &[row, reference, title, warns] :
         {std::tuple{1, "字一", "题一", false}, std::tuple{0, "字二", "题二", true}}) {
        world.state.messages.clear();
        onDialog<ArchivedFilePicker>([row](ArchivedFilePicker *p) { doubleClickRow(p, row); });
        dialog->Button1Click();
        EXPECT_EQ(dialog->edtWJJH->text(), QStringLiteral("1"));
        EXPECT_EQ(dialog->edtWJZH->text(), QString::fromUtf8(reference));
        EXPECT_EQ(dialog->edtWJTM->text(), QString::fromUtf8(title));
        EXPECT_EQ(lastMessage() == QStringLiteral("该档案已被借阅，未归还，请确认！"), warns) << row;
    }
    // "文件类别" lists one direction; the empty entry both.
    onDialog<ArchivedFilePicker>([](ArchivedFilePicker *p) {
        // Index 1 of cmbLB limits the list to one direction, leaving only the incoming S-1.
        p->cmbLB->setCurrentIndex(1);
        p->btnSearch->click();
        EXPECT_EQ(column(p, QStringLiteral("SFWBH")), QStringList({QStringLiteral("S-1")}));
    });
    dialog->Button1Click();
    Q_UNUSED(first);
}

TEST_P(Lendings, PickersReturnTheLastClickedRowAndNothingBeforeAClick)
{
    archived(QStringLiteral("S-1"), QStringLiteral("5"), QStringLiteral("字五"), QStringLiteral("题五"));
    lending(QStringLiteral("JY20200101001"), QStringLiteral("甲"));
    Made dialog(new LendingDialog(world.edition()));
    dialog->show();
    // Placeholder text shows whether a picker overwrote the fields.
    enterText(dialog->edtWJJH, QStringLiteral("原"));
    enterText(dialog->edtXM, QStringLiteral("原"));

    // Closed before any click: the fields stay.
    onDialog<ArchivedFilePicker>([](ArchivedFilePicker *p) { p->reject(); });
    dialog->Button1Click();
    onDialog<BorrowerPicker>([](BorrowerPicker *p) { p->reject(); });
    dialog->Button2Click();
    EXPECT_EQ(dialog->edtWJJH->text(), QStringLiteral("原"));
    EXPECT_EQ(dialog->edtXM->text(), QStringLiteral("原"));

    // A click, then the close box: the clicked row, without a warning.
    world.state.messages.clear();
    onDialog<ArchivedFilePicker>([](ArchivedFilePicker *p) {
        EXPECT_EQ(p->windowTitle(), QStringLiteral("归档文件查询"));
        clickRow(p, 0);
        // A single click does not close the picker.
        EXPECT_TRUE(p->isVisible());
        // Closing after a click still returns the clicked row; no warning follows, since S-1 is
        // not lent.
        p->reject();
    });
    dialog->Button1Click();
    onDialog<BorrowerPicker>([](BorrowerPicker *p) {
        EXPECT_EQ(p->windowTitle(), QStringLiteral("人员查询"));
        clickRow(p, 0);
        p->reject();
    });
    dialog->Button2Click();
    EXPECT_EQ(dialog->edtWJJH->text(), QStringLiteral("5"));
    EXPECT_EQ(dialog->edtXM->text(), QStringLiteral("甲"));
    EXPECT_TRUE(lastMessage().isEmpty());

    // A failing statement at creation: message 26, the picker never shows.
    world.exec(QStringLiteral("DROP TABLE SFWGL"));
    ArchivedFilePicker failing(world.edition());
    EXPECT_TRUE(failing.failedAtCreation());
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("连接服务器失败，错误原因：")));
    // A picker that failed at creation is never shown.
    failing.pick();
    EXPECT_FALSE(failing.isVisible());
}

TEST_P(Lendings, ReturnAfterPagingActsOnTheCurrentRowAndWritesOnlyItsColumns)
{
    // The oldest lending is returned; with ten a page it is alone on page 2.
    lending(QStringLiteral("JY20200101001"), QStringLiteral("已还"), Officer, QStringLiteral("2024-06-05"));
    // Ten more lendings, JY20200101002 to JY20200101011; arg pads i to two digits with zeros.
    for (int i = 2; i <= 11; ++i)
        lending(QStringLiteral("JY202001010%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("借%1").arg(i));
    Made list(new LendingList(world.edition()));
    // Eleven rows at ten a page give 2 pages.
    EXPECT_EQ(list->footer()->lblpages->text(), QStringLiteral("2"));
    // A row is selected on page 1 first, so the test shows the return acts on the current row
    // after paging and not on the old selection.
    clickRow(list.get(), 3);
    list->footer()->FlatButton3->click();
    ASSERT_EQ(list->rows()->rowCount(), 1);
    const QString returnedId = list->rows()->text(0, QStringLiteral("id"));
    // Reads the whole stored row so every column can be compared before and after.
    const auto snapshot = [&] {
        return selectRow(world.db(), QStringLiteral("SELECT * FROM SFWGL_JY WHERE id = ?"), {returnedId});
    };
    const std::optional<QSqlRecord> before = snapshot();

    world.state.messages.clear();
    onDialog<ReturnDialog>([&](ReturnDialog *d) {
        // The dialog gets the id of the single row on page 2.
        EXPECT_EQ(d->RowId, returnedId);
        EXPECT_EQ(d->edtXM->text(), QStringLiteral("已还"));
        // A lending already returned opens with its stored return date.
        EXPECT_EQ(d->dtGHRQ->date(), QDate(2024, 6, 5));
        d->dtGHRQ->setDate(QDate(2024, 6, 9));
        d->btnSaveClick();
    });
    list->FlatButton7->click();
    // The already-returned warning is shown, and the save still goes through.
    EXPECT_TRUE(world.state.messages.texts().contains(QStringLiteral("文件已归还，请确认！")));
    const std::optional<QSqlRecord> after = snapshot();
    ASSERT_TRUE(before && after);
    // Every column except GHRQ, GXSJ and GHDJR must be unchanged; names are uppercased before
    // comparing against these three.
    for (int i = 0; i < after->count(); ++i) {
        const QString name = after->fieldName(i).toUpper();
        if (name == u"GHRQ" || name == u"GXSJ" || name == u"GHDJR")
            continue;
        EXPECT_EQ(fieldText(*after, after->fieldName(i)), fieldText(*before, before->fieldName(i))) << name.toStdString();
    }
    EXPECT_EQ(list->rows()->text(0, QStringLiteral("GHRQ")), QStringLiteral("2024-06-09"));
    // Returning stamps GXSJ.
    EXPECT_FALSE(world.value(QStringLiteral("SELECT GXSJ FROM SFWGL_JY WHERE id = ?"), {returnedId}).isNull());
}

TEST_P(Lendings, TypedNamesAreOfferedByEveryDialogAndListOpenedAfterwards)
{
    {
        Made dialog(new LendingDialog(world.edition()));
        dialog->show();
        enterText(dialog->edtXM, QStringLiteral("甲"));
        enterText(dialog->cmbDW->lineEdit(), QStringLiteral("新单位'1"), Arrival::InputMethod);
        enterText(dialog->cmbJDR->lineEdit(), QStringLiteral("接待甲"), Arrival::InputMethod);
        dialog->btnSaveClick();
        EXPECT_EQ(lastMessage(), QStringLiteral("保存成功"));
    }
    Made dialog(new LendingDialog(world.edition()));
    // Both the typed unit and the typed receiver are offered by a new lending dialog.
    EXPECT_TRUE(items(dialog->cmbDW).contains(QStringLiteral("新单位'1")));
    EXPECT_TRUE(items(dialog->cmbJDR).contains(QStringLiteral("接待甲")));
    Made giveBack(new ReturnDialog(world.edition()));
    // The receiver typed earlier is offered as a return registrar.
    EXPECT_TRUE(items(giveBack->cmbGHDJR).contains(QStringLiteral("接待甲")));
    Made files(new ArchivedFilePicker(world.edition()));
    EXPECT_TRUE(items(files->cmbDW).contains(QStringLiteral("新单位'1")));
    Made borrowers(new BorrowerPicker(world.edition()));
    EXPECT_TRUE(items(borrowers->cmbDW).contains(QStringLiteral("新单位'1")));
    Made list(new LendingList(world.edition()));
    // The network list's unit filter is typed.
    EXPECT_EQ(items(list->cmbDW).contains(QStringLiteral("新单位'1")), !world.network());
    // An entry of the list is not written again.
    EXPECT_EQ(IniListItems(world.edition().listFile(), QStringLiteral("收发文单位")).count(QStringLiteral("新单位'1")), 1);
}

TEST(LendingScreens, AreRegisteredForBothEditions)
{
    // Screens are registered before checking both screen names.
    RegisterProgramScreens();
    for (const char *name : {"TfrmDAJY_CX", "TfrmDAJY_CX_bd"})
        EXPECT_TRUE(IsScreenRegistered(QString::fromLatin1(name))) << name;
}
