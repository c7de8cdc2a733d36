// The list and edit bases, walked through by a small department screen over a real
// SQLite file.
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "support/sqlite_file.h"
#include "support/temp_data_root.h"
#include "support/xlsx_cells.h"
#include "widgets/listeditform.h"
#include "widgets/singleform.h"

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace bilu;

namespace {

// A bare form of one of the three layouts, as the screens derive them.
class BareForm : public ListEditForm
{
public:
    using ListEditForm::Variant;
    // No parent is passed, so each form is a top-level window.
    explicit BareForm(Variant variant) : ListEditForm(variant, nullptr) {}
};

class DeptScreen : public BareForm
{
public:
    // Builds two fields in editArea and registers them with addEditField; the base then switches
    // their read-only state with the mode. The data model is set before the first reload, and the
    // current row is shown last, so the fields open on the first row.
    explicit DeptScreen(QSqlDatabase db) : BareForm(Variant::Standard), m_db(db)
    {
        setWindowTitle(QStringLiteral("部门管理"));
        auto *layout = new QFormLayout(editArea);
        code = new QLineEdit(editArea);
        name = new QLineEdit(editArea);
        layout->addRow(QStringLiteral("部门编号"), code);
        layout->addRow(QStringLiteral("部门名称"), name);
        addEditField(code);
        addEditField(name);
        setDataModel(&model);
        reloadData();
        showCurrentRow();
    }

    // Lets the test put the form in any mode, as a screen does before SetToolbarState.
    void forceState(int state)
    {
        // Writes the state directly, skipping the record cycle. This lets SetToolbarState be
        // checked for any value, including an unknown one such as 9.
        EditState = state;
        SetToolbarState();
    }

    QLineEdit *code;
    QLineEdit *name;
    QSqlQueryModel model;

protected:
    void fillFields(const QModelIndex &row) override
    {
        // The code as loaded is kept, so an update finds its row by the old key.
        m_original = model.data(row.siblingAtColumn(0)).toString();
        code->setText(m_original);
        name->setText(model.data(row.siblingAtColumn(1)).toString());
    }

    void clearFields() override
    {
        code->clear();
        name->clear();
    }

    bool saveRecord(bool inserting) override
    {
        // A blank name refuses the save. TheRecordCycleDrivesTheToolbar relies on this to show
        // that the form stays in insert mode.
        if (name->text().trimmed().isEmpty())
            return false;
        QSqlQuery q(m_db);
        if (inserting) {
            q.prepare(QStringLiteral("INSERT INTO bm (bmbh, bmmc) VALUES (?, ?)"));
            q.addBindValue(code->text());
            q.addBindValue(name->text());
        } else {
            q.prepare(QStringLiteral("UPDATE bm SET bmmc = ? WHERE bmbh = ?"));
            q.addBindValue(name->text());
            q.addBindValue(m_original);
        }
        // Success requires exactly one changed row. An update matching no row, or an insert
        // hitting the primary key, returns false.
        return q.exec() && q.numRowsAffected() == 1;
    }

    bool deleteRecord(const QModelIndex &row) override
    {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("DELETE FROM bm WHERE bmbh = ?"));
        // Deletes by the value at the index the base passes, taken as the department code.
        q.addBindValue(model.data(row).toString());
        return q.exec();
    }

    void reloadData() override
    {
        // The aliases become the grid headers and the first row of the Excel file in
        // ExcelSavesTheGrid.
        model.setQuery(QStringLiteral("SELECT bmbh AS 部门编号, bmmc AS 部门名称 FROM bm ORDER BY bmbh"),
                       m_db);
    }

private:
    QSqlDatabase m_db;
    QString m_original;
};

// Every test starts from the two departments 001 and 002.
class ListEditForms : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sqlite.exec(QStringLiteral("CREATE TABLE bm (bmbh TEXT PRIMARY KEY, bmmc TEXT)"));
        sqlite.exec(QStringLiteral("INSERT INTO bm VALUES ('001', '执法一科'), ('002', '执法二科')"));
    }

    // Flushes deferred deletes, so forms closed with WA_DeleteOnClose are freed within the test
    // that closed them.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QStringList rows() const
    {
        QStringList result;
        // Reads the table directly rather than through the form, so checks see only what was
        // committed.
        QSqlQuery q(QStringLiteral("SELECT bmbh || ' ' || bmmc FROM bm ORDER BY bmbh"), sqlite.db());
        while (q.next())
            result << q.value(0).toString();
        return result;
    }

    test::SqliteFile sqlite;
};

// What the toolbar shows: enabled record commands and the edit button's caption.
struct Toolbar
{
    bool add, edit, remove, cancel;
    QString editCaption;

    // Compares all five fields; a mismatch is printed by PrintTo as four 0/1 digits and the
    // caption, for example "1110 修改&E".
    bool operator==(const Toolbar &) const = default;
};

// Sits in the same namespace as Toolbar so that googletest finds it by argument-dependent lookup.
void PrintTo(const Toolbar &t, std::ostream *os)
{
    *os << t.add << t.edit << t.remove << t.cancel << ' ' << t.editCaption.toStdString();
}

Toolbar toolbarOf(const ListEditForm &form)
{
    // The caption is read from TbtnEdit, because that one button toggles between 修改 and 保存.
    return {form.TbtnAdd->isEnabled(), form.TbtnEdit->isEnabled(), form.TbtnDelete->isEnabled(),
            form.TbtnCancel->isEnabled(), form.TbtnEdit->text()};
}

const QString Modify = QStringLiteral("修改&E");
const QString Save = QStringLiteral("保存&S");

// QIcon has no value equality, so icons are compared as 18×18 images.
QImage picture(const QIcon &icon)
{
    return icon.pixmap(18, 18).toImage();
}

// The steps run in order on one form, each starting where the last one left off. After every step
// the test checks state, toolbar, edit icon, field read-only state and table contents.
TEST_F(ListEditForms, TheRecordCycleDrivesTheToolbar)
{
    DeptScreen form(sqlite.db());
    form.show();

    struct Step
    {
        const char *what;
        std::function<void()> act;
        int state;
        Toolbar toolbar;
        bool editable;
        QStringList table;
    };
    const QStringList initial{QStringLiteral("001 执法一科"), QStringLiteral("002 执法二科")};
    // States 1, 2 and 3 are browse, edit and insert; the other tests compare editState against
    // those named constants after the same clicks.
    const Step steps[] = {
        {"opened on a table with rows", [] {}, 1, {true, true, true, false, Modify}, false, initial},
        {"增加", [&] { form.TbtnAdd->click(); }, 3, {false, true, false, true, Save}, true, initial},
        {"取消", [&] { form.TbtnCancel->click(); }, 1, {true, true, true, false, Modify}, false, initial},
        {"修改", [&] { form.TbtnEdit->click(); }, 2, {false, true, false, true, Save}, true, initial},
        {"保存 an edit", [&] { form.name->setText(QStringLiteral("法制科")); form.TbtnEdit->click(); },
         1, {true, true, true, false, Modify}, false, {QStringLiteral("001 法制科"), QStringLiteral("002 执法二科")}},
        {"增加 again", [&] { form.TbtnAdd->click(); }, 3, {false, true, false, true, Save}, true,
         {QStringLiteral("001 法制科"), QStringLiteral("002 执法二科")}},
        {"保存 refused keeps inserting", [&] { form.code->setText(QStringLiteral("003")); form.TbtnEdit->click(); },
         3, {false, true, false, true, Save}, true, {QStringLiteral("001 法制科"), QStringLiteral("002 执法二科")}},
        {"保存 an insert", [&] { form.name->setText(QStringLiteral("办公室")); form.TbtnEdit->click(); },
         1, {true, true, true, false, Modify}, false,
         {QStringLiteral("001 法制科"), QStringLiteral("002 执法二科"), QStringLiteral("003 办公室")}},
        {"删除 the second row", [&] { form.DBGrid->selectRow(1); form.TbtnDelete->click(); },
         1, {true, true, true, false, Modify}, false, {QStringLiteral("001 法制科"), QStringLiteral("003 办公室")}},
    };
    for (const Step &step : steps) {
        step.act();
        EXPECT_EQ(form.editState(), step.state) << step.what;
        EXPECT_EQ(toolbarOf(form), step.toolbar) << step.what;
        // While editing or inserting (state 2 or 3), the edit button shows image 1 of ImageList1,
        // and image 3 otherwise.
        EXPECT_EQ(picture(form.TbtnEdit->icon()), picture(ListEditForm::ImageList1(step.state >= 2 ? 1 : 3))) << step.what;
        EXPECT_EQ(form.name->isReadOnly(), !step.editable) << step.what;
        EXPECT_EQ(rows(), step.table) << step.what;
        EXPECT_TRUE(form.TbtnExcel->isEnabled() && form.TbtnExit->isEnabled()) << step.what;
        // The print button stays hidden in every state.
        EXPECT_FALSE(form.TbtnPrint->isVisible()) << step.what;
    }
}

// Selecting another row while editing drops back to browse and refills the fields from the new
// row.
TEST_F(ListEditForms, MovingToAnotherRowShowsIt)
{
    DeptScreen form(sqlite.db());
    form.show();
    EXPECT_EQ(form.code->text(), QStringLiteral("001"));
    form.TbtnEdit->click();
    form.DBGrid->selectRow(1);
    EXPECT_EQ(form.code->text(), QStringLiteral("002"));
    EXPECT_EQ(form.name->text(), QStringLiteral("执法二科"));
    EXPECT_EQ(form.editState(), ListEditForm::EditBrowse);
}

// The cases run in sequence on one form, so order matters. State 9 follows state 2, and its
// buttons keep state 2's enabled states while the caption returns to 修改.
TEST_F(ListEditForms, ToolbarRuleForEveryState)
{
    DeptScreen form(sqlite.db());
    struct Case { int state; Toolbar toolbar; bool printEnabled; };
    const Case cases[] = {
        {0, {false, false, false, false, Modify}, false},
        {1, {true, true, true, false, Modify}, true},
        {2, {false, true, false, true, Save}, false},
        {3, {false, true, false, true, Save}, false}, // edit to insert keeps 保存
        {2, {false, true, false, true, Save}, false},
        {9, {false, true, false, true, Modify}, false}, // unknown: buttons unchanged, caption 修改
        {1, {true, true, true, false, Modify}, true},
    };
    for (const Case &c : cases) {
        form.forceState(c.state);
        EXPECT_EQ(toolbarOf(form), c.toolbar) << "state " << c.state;
        EXPECT_EQ(form.TbtnPrint->isEnabled(), c.printEnabled) << "state " << c.state;
        EXPECT_TRUE(form.TbtnExcel->isEnabled() && form.TbtnExit->isEnabled()) << "state " << c.state;
        // Print is enabled only in browse mode but is never shown.
        EXPECT_TRUE(form.TbtnPrint->isHidden()) << "state " << c.state;
    }
}

// With no rows, the form starts in the none state, with all four commands enabled. That differs
// from the state-0 rule in ToolbarRuleForEveryState, so this path leaves the buttons as
// constructed. Adding and then cancelling returns to none, not browse.
TEST_F(ListEditForms, AnEmptyTableKeepsTheToolbarAsCreated)
{
    sqlite.exec(QStringLiteral("DELETE FROM bm"));
    DeptScreen form(sqlite.db());
    form.show();
    const Toolbar created{true, true, true, true, Modify};
    EXPECT_EQ(form.editState(), ListEditForm::EditNone);
    EXPECT_EQ(toolbarOf(form), created);

    form.TbtnAdd->click();
    EXPECT_EQ(form.editState(), ListEditForm::EditInsert);
    form.TbtnCancel->click();
    EXPECT_EQ(form.editState(), ListEditForm::EditNone);
    EXPECT_EQ(toolbarOf(form), created);
    EXPECT_TRUE(form.name->isReadOnly());
}

// Each of the three ways of closing must free the form, so the QPointer becomes null and the next
// ShowSingleForm builds a new one.
TEST_F(ListEditForms, ClosingFreesTheFormAndReopeningMakesANewOne)
{
    QPointer<DeptScreen> instance;
    const auto closeBy = std::initializer_list<std::pair<const char *, std::function<void(DeptScreen *)>>>{
        {"退出", [](DeptScreen *f) { f->TbtnExit->click(); }},
        {"frame's close button", [](DeptScreen *f) {
             // The last skin control is the frame's close button;
             // TheThreeBasesDifferInFilterBarAndWidth shows that Close is its only entry. A press
             // and release at its centre close the form.
             const QPoint p = f->SkinControlArray().back().rect().center();
             QMouseEvent down(QEvent::MouseButtonPress, p, f->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
             QMouseEvent up(QEvent::MouseButtonRelease, p, f->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
             QApplication::sendEvent(f, &down);
             QApplication::sendEvent(f, &up);
         }},
        {"close()", [](DeptScreen *f) { f->close(); }},
    };
    for (const auto &[what, close] : closeBy) {
        DeptScreen *opened = ShowSingleForm(instance, sqlite.db());
        // While the pointer is still live, ShowSingleForm returns the same form instead of making
        // another.
        EXPECT_EQ(ShowSingleForm(instance, sqlite.db()), opened) << what << ": an open screen is reused";
        close(opened);
        // Deletion is deferred, so the posted delete events must run before the QPointer clears.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(instance.isNull()) << what;
    }
    DeptScreen *again = ShowSingleForm(instance, sqlite.db());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
    // This last form was never closed, so it is deleted by hand.
    delete again;
}

TEST_F(ListEditForms, EscAndEnterNeverCloseOrSaveATypedRecord)
{
    // A screen's own push button in the filter bar, the first of the form.
    QPointer<DeptScreen> form = new DeptScreen(sqlite.db());
    // If Escape closed the form, flushing deferred deletes would free it and the ASSERT below
    // would fail.
    form->setAttribute(Qt::WA_DeleteOnClose);
    auto *search = new QPushButton(QStringLiteral("查询"), form->Panel3);
    int searches = 0;
    // Were Enter to click this button as a default, the counter would rise above zero.
    QObject::connect(search, &QPushButton::clicked, [&] { ++searches; });
    form->show();
    for (const bool inserting : {true, false}) {
        SCOPED_TRACE(inserting);
        (inserting ? form->TbtnAdd : form->TbtnEdit)->click();
        form->name->setFocus();
        form->name->setText(QStringLiteral("新建科室"));
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(form->name, key);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(form.isNull());
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->editState(), inserting ? ListEditForm::EditInsert : ListEditForm::EditEdit);
        EXPECT_EQ(form->name->text(), QStringLiteral("新建科室"));
        EXPECT_EQ(searches, 0);
        // Both passes end by cancelling, so nothing is saved and the table still holds its two
        // rows.
        form->TbtnCancel->click();
    }
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("001 执法一科"), QStringLiteral("002 执法二科")}));
    delete form;
}

TEST_F(ListEditForms, TheThreeBasesDifferInFilterBarAndWidth)
{
    BareForm standard(BareForm::Variant::Standard);
    BareForm noFilter(BareForm::Variant::NoFilter);
    BareForm standalone(BareForm::Variant::Standalone);
    struct Case { const char *what; ListEditForm *form; bool filterBar; int width; int gridPanelHeight; };
    const Case cases[] = {
        {"standard", &standard, true, 629, 350},
        {"without filter bar", &noFilter, false, 629, 391},
        {"standalone", &standalone, true, 703, 350},
    };
    for (const Case &c : cases) {
        c.form->show();
        EXPECT_EQ(c.form->Panel3 != nullptr, c.filterBar) << c.what;
        EXPECT_EQ(c.form->size(), QSize(c.width, 460)) << c.what;
        // The main panel sits 1 pixel in and 26 down, 2 pixels narrower than the form: a 629-wide
        // form gives QRect(1, 26, 627, 432).
        EXPECT_EQ(c.form->RzPanel1->geometry(), QRect(1, 26, c.width - 2, 432)) << c.what;
        // Without the filter bar, the grid panel is 41 pixels taller: 391 against 350.
        EXPECT_EQ(c.form->Panel1->size(), QSize(333, c.gridPanelHeight)) << c.what;
        EXPECT_EQ(c.form->SkinControlArray().size(), 1) << c.what;
        EXPECT_EQ(c.form->SkinControlArray().front().id, int(TSkinControl::Close)) << c.what;
        EXPECT_TRUE(c.form->testAttribute(Qt::WA_DeleteOnClose)) << c.what;
    }
}

// The Excel button exports the grid through the same path as ExcelSavesTheGrid's screen: the
// header row from the aliases, then both departments.
TEST_F(ListEditForms, ExcelSavesTheGrid)
{
    test::TempDataRoot root;
    test::ScriptedMessages messages;
    test::ScriptedFileDialogs dialogs;
    DeptScreen form(sqlite.db());
    form.show();
    const QString path = root.file(QStringLiteral("Exports/部门.xlsx"));
    dialogs.choose(path);
    form.TbtnExcel->click();
    EXPECT_EQ(messages.lastText(), QStringLiteral("成功导出到") + path);
    EXPECT_EQ(test::readXlsxCells(path),
              (QList<QStringList>{{QStringLiteral("部门编号"), QStringLiteral("部门名称")},
                                  {QStringLiteral("001"), QStringLiteral("执法一科")},
                                  {QStringLiteral("002"), QStringLiteral("执法二科")}}));
}

TEST_F(ListEditForms, ScreenshotOfAListScreen)
{
    DeptScreen form(sqlite.db());
    form.show();
    const QImage shot = form.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(629, 460));
    // The image goes to the folder named in BILU_SCREENSHOTS, or to the temp folder; only its size
    // is asserted.
    const QString folder = qEnvironmentVariable("BILU_SCREENSHOTS", QDir::tempPath());
    shot.save(QDir(folder).filePath(QStringLiteral("listeditform.png")));
}

} // namespace
