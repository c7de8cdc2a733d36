/*
 * Provides the building blocks of the archive's lists and row dialogs. ArchiveGrid joins a table
 * view to a record model and a paging footer, and runs one paged search at a time. ArchiveList
 * puts that grid under a filter group and a row of command buttons. It records the id of a clicked
 * row, and its selection check guards the dialogs and the delete, each of which searches again
 * when done. DayRange adds two switchable day edits to a filter row. RowDialog loads its row the
 * first time it is shown. Free helpers make the shared filter widgets and the refusal messages.
 */
#include "archive/archivegrid.h"

#include "core/clock.h"
#include "core/dateformats.h"
#include "platform/db/paging.h"
#include "platform/db/sql.h"
#include "services/dictionaryitems.h"
#include "services/messages.h"
#include "services/showmsg.h"
#include "widgets/combohelpers.h"
#include "widgets/gridexport.h"
#include "widgets/gridlook.h"
#include "widgets/screenregistry.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace bilu {

// The model is a member, so the view's model lives exactly as long as the grid. The view's clicks
// and the footer's search requests are passed on as this widget's own signals, so owners never
// reach into the view or footer to connect them.
ArchiveGrid::ArchiveGrid(const QList<TableColumn> &columns, PagingBar::Order order, QWidget *parent)
    : QWidget(parent), m_rows(this)
{
    DBGrid = new QTableView(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    ApplyListGridLook(DBGrid);
    m_rows.setColumns(columns);
    DBGrid->setModel(&m_rows);
    FitColumnsToWidth(DBGrid, columns);
    m_footer = new PagingBar(this, 12, order);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBGrid, 1);
    layout->addWidget(m_footer);

    connect(DBGrid, &QTableView::clicked, this, &ArchiveGrid::clicked);
    connect(DBGrid, &QTableView::doubleClicked, this, &ArchiveGrid::doubleClicked);
    connect(m_footer, &PagingBar::searchRequested, this, &ArchiveGrid::searchRequested);
}

// The footer fills m_rows with one page and may throw. After a search that succeeds, the first row
// is made current, which the document lists' selection check counts as a highlighted row.
bool ArchiveGrid::search(const Edition &edition, const PagedQuery &query, QWidget *window)
{
    try {
        m_footer->search(edition.connection(), edition.dialect(), query, &m_rows);
    } catch (const DbError &e) {
        ShowMsg(26, e.message(), 0, window);
        // Closed (and freed) once the running handler has returned.
        QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
        return false;
    } catch (const Error &e) {
        ShowNotice(e.message(), MsgIcon::Stop, window);
        return false;
    }
    if (hasRows())
        DBGrid->setCurrentIndex(m_rows.index(0, 0));
    return true;
}

QString ArchiveGrid::currentText(const QString &field) const
{
    // With no current index, row 0 is read. For example, after a search that returns five rows and
    // before any click, currentText("id") gives the first row's id. hasRows guards the empty
    // model.
    const int row = DBGrid->currentIndex().isValid() ? DBGrid->currentIndex().row() : 0;
    return hasRows() ? m_rows.text(row, field) : QString();
}

ArchiveList::ArchiveList(const Edition &edition, QWidget *parent) : QWidget(parent), m_edition(edition)
{
    // Closing the list frees it, so the queued close after a failing statement also ends the list
    // object.
    setAttribute(Qt::WA_DeleteOnClose);
}

// Must run once, after the subclass has made its filters and buttons. It sets grid and DBGrid,
// which checkSelection, chooseCurrent and deleteCurrent all dereference.
void ArchiveList::layOut(QWidget *filters, const QList<QPushButton *> &commands, const QList<TableColumn> &columns)
{
    auto *commandRow = new QHBoxLayout;
    commandRow->addStretch(1);
    for (QPushButton *button : commands)
        commandRow->addWidget(button);
    grid = new ArchiveGrid(columns, PagingBar::Order::PageFirst, this);
    DBGrid = grid->DBGrid;
    FlatButton6 = NewCommandButton(QStringLiteral("导出(&E)"), "FlatButton6", this);
    FlatButton6->setToolTip(QStringLiteral("导出数据导EXCEL表"));
    grid->footer()->addButton(FlatButton6);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(filters);
    layout->addLayout(commandRow);
    layout->addWidget(grid, 1);

    connect(FlatButton6, &QPushButton::clicked, this, [this] { ExportGridToExcel(DBGrid); });
    connect(grid, &ArchiveGrid::searchRequested, this, [this] { btnSearchClick(); });
    // Only a click records an id here. Moving with the keys, or the first row of a search, counts
    // only where m_highlightedRowChooses is set.
    connect(grid, &ArchiveGrid::clicked, this, [this] {
        if (grid->hasRows())
            m_selectedId = grid->currentText(QStringLiteral("id"));
    });
}

bool ArchiveList::checkSelection()
{
    // In the document lists a highlighted row is the chosen one, however it came to be
    // highlighted (a click, the keys, the first row of a search).
    const bool highlighted = m_highlightedRowChooses && DBGrid->selectionModel()
                             && DBGrid->selectionModel()->hasSelection();
    // m_selectedId is not cleared by a new search. So a row clicked before a search still lets the
    // check pass afterwards, even though the current row is then the new page's first.
    if (grid->hasRows() && (!m_selectedId.isEmpty() || highlighted))
        return true;
    RefuseUnselected(this);
    return false;
}

bool ArchiveList::chooseCurrent()
{
    if (!checkSelection())
        return false;
    // The id is read again from the current row rather than kept from the click. If the keys moved
    // the current row after a click, the row now current is the one chosen.
    m_selectedId = grid->currentText(QStringLiteral("id"));
    return true;
}

void ArchiveList::execAndFree(QDialog *dialog)
{
    ExecAndFree(dialog);
    // The search after the modal dialog refreshes the page, so a row the dialog saved or added
    // shows at once.
    btnSearchClick();
}

void ArchiveList::deleteCurrent(const std::function<void(const QString &id)> &remove)
{
    // remove receives the current row's id, not m_selectedId. hasRows is checked again after the
    // confirmation question, before any row is read.
    if (!checkSelection() || !ConfirmOkCancel(QStringLiteral("真的要删除吗？"), this) || !grid->hasRows())
        return;
    try {
        remove(grid->currentText(QStringLiteral("id")));
    } catch (const Error &e) {
        ShowMsg(26, e.message(), 0, this);
        // Queued, so that deleteCurrent and the handler that called it return before the list is
        // closed and freed.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    // Searches again only after a successful delete, so the removed row leaves the page.
    btnSearchClick();
}

// The widgets belong to parent; this object holds only pointers to them. They are added to row in
// order: label, start box, start day, 至, end box, end day.
DayRange::DayRange(QWidget *parent, QBoxLayout *row, const QString &firstLabel)
{
    const auto day = [parent](const char *name, const QDate &date) {
        auto *edit = new QDateEdit(date, parent);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setDisplayFormat(DateFormat);
        edit->setCalendarPopup(true);
        return edit;
    };
    const auto box = [parent](const char *name, const char *hint) {
        auto *check = new QCheckBox(parent);
        check->setObjectName(QString::fromLatin1(name));
        check->setToolTip(QString::fromUtf8(hint));
        return check;
    };
    dtPk_b_ck = box("dtPk_b_ck", "日期开始条件是否有效");
    dtPk_B = day("dtPk_B", currentDate().addDays(-60));
    dtPk_E_ck = box("dtPk_E_ck", "日期结束条件是否有效");
    dtPk_E = day("dtPk_E", currentDate());
    row->addWidget(new QLabel(firstLabel, parent));
    row->addWidget(dtPk_b_ck);
    row->addWidget(dtPk_B);
    row->addWidget(new QLabel(QStringLiteral("至"), parent));
    row->addWidget(dtPk_E_ck);
    row->addWidget(dtPk_E);
}

std::optional<QDate> DayRange::first() const
{
    // An unchecked box gives nullopt, so that end of the range does not filter. The date shown in
    // the edit stays but is ignored.
    return dtPk_b_ck->isChecked() ? std::optional<QDate>(dtPk_B->date()) : std::nullopt;
}

std::optional<QDate> DayRange::last() const
{
    return dtPk_E_ck->isChecked() ? std::optional<QDate>(dtPk_E->date()) : std::nullopt;
}

void SetUpArchiveWindow(TSkinFormmin *window, const QString &caption)
{
    window->setWindowTitle(caption);
    window->LoadSkinImage(QStringLiteral("BkImage18_jpg"), QStringLiteral("Skin"), 255, 250, 718, 576);
    window->ShowCaptionIcon(true);
    window->AddSystemButtons(false, false, true);
}

RowDialog::RowDialog(const QString &caption, QWidget *parent) : TSkinFormmin(parent)
{
    SetUpArchiveWindow(this, caption);
}

void RowDialog::addSaveAndExit()
{
    btnLogin = new QPushButton(QStringLiteral("保存(&S)"), this);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    btnQuit1 = new QPushButton(QStringLiteral("退出(&E)"), this);
    btnQuit1->setObjectName(QStringLiteral("btnQuit1"));
    for (QPushButton *b : {btnLogin, btnQuit1})
        b->setAutoDefault(false);
    connect(btnQuit1, &QPushButton::clicked, this, &QDialog::reject);
}

void RowDialog::finishRowLayout(QVBoxLayout *layout, QWidget *middle)
{
    if (middle)
        layout->addWidget(middle);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnLogin);
    buttons->addWidget(btnQuit1);
    buttons->addStretch(1);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

// Loads only on the first show, and only for an existing row; a new entry with an empty RowId
// keeps its defaults. m_loaded is set in either case, so showing the dialog again never overwrites
// fields the officer has edited.
void RowDialog::showEvent(QShowEvent *event)
{
    TSkinFormmin::showEvent(event);
    if (!m_loaded && !RowId.isEmpty())
        setData();
    m_loaded = true;
}

void RowDialog::setData()
{
    // Set before loading, so an explicit setData before the first show stops showEvent from
    // loading a second time, and a failed load is not retried.
    m_loaded = true;
    try {
        load();
    } catch (const Error &e) {
        // Unlike the lists, a failed load leaves the dialog open, holding the fields as they were.
        ShowMsg(26, e.message(), 0, this);
    }
}

QList<TableColumn> DocumentDetailColumns()
{
    // Shared by the document lists and the archived-file picker, which puts its own three columns
    // before these. A change here alters both.
    return {{QStringLiteral("文件字号"), QStringLiteral("WJZH"), 100, true},
            {QStringLiteral("文件题号"), QStringLiteral("WJTH"), 100, true},
            {QStringLiteral("文件日期"), QStringLiteral("WJRQ"), 80, true},
            {QStringLiteral("公文种类"), QStringLiteral("GWZL"), 80, true},
            {QStringLiteral("文件页数"), QStringLiteral("WJYS"), 60, true},
            {QStringLiteral("文件份数"), QStringLiteral("WJFS"), 60, true},
            {QStringLiteral("文件密级"), QStringLiteral("WJMJ"), 80, true},
            {QStringLiteral("紧急程度"), QStringLiteral("JJCD"), 80, true},
            {QStringLiteral("主题词"), QStringLiteral("ZTC"), 180, true},
            {QStringLiteral("归档年份"), QStringLiteral("GDNF"), 80, true},
            {QStringLiteral("保管期限"), QStringLiteral("GDBGQX"), 80, true},
            {QStringLiteral("文件件号"), QStringLiteral("GDWJJH"), 80, true},
            {QStringLiteral("盒号"), QStringLiteral("GDHH"), 80, true}};
}

QLineEdit *NewFilterEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(8);
    return edit;
}

QComboBox *NewFilterCombo(const char *name, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setMaxLength(64);
    combo->setMinimumWidth(120);
    return combo;
}

void FillFilterCombo(QComboBox *combo, const QString &section)
{
    QList<DictItem> items;
    // Values always come from the standalone edition's list file, whichever edition the window
    // runs in. Each item gets an empty first member and the value as its text.
    for (const QString &text : IniListItems(Edition::standalone().listFile(), section))
        items << DictItem{QString(), text};
    FillComboWithAllItems(combo, items);
}

QPushButton *NewCommandButton(const QString &caption, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Without this, Enter typed in a filter edit could press the first button of the window.
    button->setAutoDefault(false);
    return button;
}

void RefuseUnselected(QWidget *parent)
{
    ShowNotice(QStringLiteral("请选择记录！"), MsgIcon::Stop, parent);
}

void RefuseDayOrder(const QString &text, const DayRange &days, QWidget *parent)
{
    ShowNotice(text, MsgIcon::Stop, parent);
    // The focus goes to the end day, the edit the officer most likely has to change to put the two
    // days back in order.
    days.dtPk_E->setFocus();
}

} // namespace bilu
