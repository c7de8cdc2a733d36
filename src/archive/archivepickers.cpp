/*
 * Provides modal pickers that find an archived file or a borrower. Each subclass builds its filter
 * group and then calls finish. finish lays out the grid, connects the signals and runs the first
 * search before the window is shown. A click copies fields of the current row into the subclass's
 * public members. A double-click does the same, then calls chosen and accepts. runSearch remembers
 * whether the very first search failed, and pick then skips showing the window at all. The lending
 * store is built anew for each query, from the edition's connection and the session's current
 * user.
 */
#include "archive/archivepickers.h"

#include "core/error.h"
#include "platform/db/sql.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "services/messages.h"
#include "widgets/gridexport.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace bilu {
namespace {

// Unlike NewFilterCombo, the list cannot be edited, so only the given items can be picked; the
// first item starts as the current one.
QComboBox *pickOnly(const char *name, const QStringList &items, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->addItems(items);
    return combo;
}

} // namespace

// ----- The shared part ---------------------------------------------------------------------

ArchivePicker::ArchivePicker(const Edition &edition, const QString &caption, QWidget *parent)
    : TSkinFormmin(parent), m_edition(edition)
{
    SetUpArchiveWindow(this, caption);
    resize(900, 520);
}

// Must be the subclass constructor's last step. btnSearch must already exist for its connect, and
// the btnSearchClick run here reads the subclass's filter widgets. Those are already made because
// the subclass constructor is the one running.
void ArchivePicker::finish(QWidget *filters, const QList<TableColumn> &columns)
{
    grid = new ArchiveGrid(columns, PagingBar::Order::CountFirst, this);
    grid->DBGrid->setToolTip(QStringLiteral("双击选中"));
    FlatButton6 = NewCommandButton(QStringLiteral("导出(&E)"), "FlatButton6", this);
    FlatButton6->setToolTip(QStringLiteral("导出数据导EXCEL表"));
    grid->footer()->addButton(FlatButton6);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(filters);
    layout->addWidget(grid, 1);

    connect(btnSearch, &QPushButton::clicked, this, [this] { btnSearchClick(); });
    connect(FlatButton6, &QPushButton::clicked, this, [this] { ExportGridToExcel(grid->DBGrid); });
    connect(grid, &ArchiveGrid::searchRequested, this, [this] { btnSearchClick(); });
    connect(grid, &ArchiveGrid::clicked, this, [this] {
        if (grid->hasRows())
            takeCurrent();
    });
    // Takes the row, lets the subclass react through chosen, then closes the picker as accepted.
    // The opener reads the result from the subclass's fields.
    connect(grid, &ArchiveGrid::doubleClicked, this, [this] {
        if (!grid->hasRows())
            return;
        takeCurrent();
        chosen();
        accept();
    });
    // The first search runs before the window is shown. If it fails, runSearch marks the picker so
    // that pick never shows it.
    btnSearchClick();
}

bool ArchivePicker::runSearch(const std::optional<PagedQuery> &query, const QString &dayOrderText, const DayRange *days)
{
    const bool first = !m_searched;
    m_searched = true;
    // An empty query is taken as a day-order refusal, so any caller whose filter can produce one
    // must pass its DayRange. A refusal on the first search does not set m_failedAtCreation, so
    // the picker still opens, giving the officer a chance to correct the days.
    if (!query) {
        RefuseDayOrder(dayOrderText, *days, this);
        return false;
    }
    const bool shown = grid->search(m_edition, *query, this);
    // Only a failure of the first search counts. A later failure leaves the old rows and lets the
    // picker stay open, apart from the close that ArchiveGrid queues on a failing statement.
    if (!shown && first)
        m_failedAtCreation = true;
    return shown;
}

void ArchivePicker::pick()
{
    // After a failed first search the picker is never shown, so the fields the caller reads stay
    // as they were.
    if (!m_failedAtCreation)
        exec();
}

LendingStore ArchivePicker::store() const
{
    // Made for each call, so every query uses the session's current user number at that moment.
    return LendingStore(m_edition.connection(), m_edition.kind(), Session().CurrentUserNo);
}

// ----- Archived files ----------------------------------------------------------------------

ArchivedFilePicker::ArchivedFilePicker(const Edition &edition, QWidget *parent)
    : ArchivePicker(edition, QStringLiteral("归档文件查询"), parent)
{
    setObjectName(QStringLiteral("frmDA_CX_bd"));
    auto *filters = new QGroupBox(QStringLiteral("查询条件"), this);
    auto *rows = new QVBoxLayout(filters);
    auto *upper = new QHBoxLayout;
    auto *lower = new QHBoxLayout;
    rows->addLayout(upper);
    rows->addLayout(lower);
    cmbDW = NewFilterCombo("cmbDW", filters);
    upper->addWidget(new QLabel(QStringLiteral("来文单位："), filters));
    upper->addWidget(cmbDW, 2);
    days = std::make_unique<DayRange>(filters, upper, QStringLiteral("来文日期(起)："));
    edtWJZH = NewFilterEdit("edtWJZH", filters);
    cmbGWZL = NewFilterCombo("cmbGWZL", filters);
    cmbLB = pickOnly("cmbLB", {QString(), QStringLiteral("收文"), QStringLiteral("发文")}, filters);
    edtWJTH = NewFilterEdit("edtWJTH", filters);
    btnSearch = NewCommandButton(QStringLiteral("查询(&R)"), "btnSearch", filters);
    lower->addWidget(new QLabel(QStringLiteral("文件字号："), filters));
    lower->addWidget(edtWJZH, 1);
    lower->addWidget(new QLabel(QStringLiteral("公文种类："), filters));
    lower->addWidget(cmbGWZL, 1);
    lower->addWidget(new QLabel(QStringLiteral("文件类别："), filters));
    lower->addWidget(cmbLB);
    lower->addWidget(new QLabel(QStringLiteral("文件题号："), filters));
    lower->addWidget(edtWJTH, 1);
    lower->addWidget(btnSearch);
    FillFilterCombo(cmbGWZL, QStringLiteral("公文种类"));
    FillFilterCombo(cmbDW, QStringLiteral("收发文单位"));

    finish(filters, QList<TableColumn>{{QStringLiteral("文档类别"), QStringLiteral("LB"), 100, true},
                                       {QStringLiteral("来(发)文单位"), QStringLiteral("SFWDW"), 210, true},
                                       {QStringLiteral("来(发)文编号"), QStringLiteral("SFWBH"), 100, true}}
                        + DocumentDetailColumns());
}

void ArchivedFilePicker::btnSearchClick()
{
    // Each day is nullopt unless its box is checked, so an unchecked end leaves the range open on
    // that side.
    const ArchivedFileFilter filter{cmbDW->currentText(), edtWJTH->text(), edtWJZH->text(), cmbGWZL->currentText(),
                                    cmbLB->currentText(),  days->first(),   days->last()};
    runSearch(store().archivedQuery(filter),
              QStringLiteral("来(发)文日期（止）不能早于来(发)文日期（起），请重新输入!"), days.get());
}

void ArchivedFilePicker::takeCurrent()
{
    // Both values come from the same current row, so the file number and the id always describe
    // one record.
    SelectedGDWJJH = grid->currentText(QStringLiteral("GDWJJH"));
    SelectedId = grid->currentText(QStringLiteral("id"));
}

void ArchivedFilePicker::chosen()
{
    // A warning only: the choice stands, also when the look-up fails.
    try {
        // The id is converted with toLongLong, which gives 0 for text that is not a number. The
        // borrowing check is then made for id 0 together with the kept file number.
        if (store().lentUnreturned(SelectedId.toLongLong(), SelectedGDWJJH))
            ShowNotice(QStringLiteral("该档案已被借阅，未归还，请确认！"), MsgIcon::Stop, this);
    } catch (const Error &e) {
        ShowMsg(26, e.message(), 0, this);
    }
}

// ----- Borrowers ---------------------------------------------------------------------------

BorrowerPicker::BorrowerPicker(const Edition &edition, QWidget *parent)
    : ArchivePicker(edition, QStringLiteral("人员查询"), parent)
{
    setObjectName(QStringLiteral("frmDA_RYCX_bd"));
    auto *filters = new QGroupBox(QStringLiteral("查询条件"), this);
    auto *row = new QHBoxLayout(filters);
    cmbDW = NewFilterCombo("cmbDW", filters);
    cmbXB = pickOnly("cmbXB", {QStringLiteral("全部"), QStringLiteral("男"), QStringLiteral("女")}, filters);
    edtXM = NewFilterEdit("edtXM", filters);
    btnSearch = NewCommandButton(QStringLiteral("查询(&R)"), "btnSearch", filters);
    row->addWidget(new QLabel(QStringLiteral("单位名称："), filters));
    row->addWidget(cmbDW, 2);
    row->addWidget(new QLabel(QStringLiteral("性别："), filters));
    row->addWidget(cmbXB);
    row->addWidget(new QLabel(QStringLiteral("姓名："), filters));
    row->addWidget(edtXM, 1);
    row->addWidget(btnSearch);
    FillFilterCombo(cmbDW, QStringLiteral("收发文单位"));

    finish(filters, {{QStringLiteral("借阅人"), QStringLiteral("XM"), 100, true},
                     {QStringLiteral("性别"), QStringLiteral("XB"), 60, true},
                     {QStringLiteral("证件名称"), QStringLiteral("ZJMC"), 100, true},
                     {QStringLiteral("证件号码"), QStringLiteral("ZJHM"), 100, true},
                     {QStringLiteral("联系电话"), QStringLiteral("LXDH"), 100, true},
                     {QStringLiteral("联系地址"), QStringLiteral("LXDZ"), 100, true},
                     {QStringLiteral("单位名称"), QStringLiteral("DWMC"), 140, true}});
}

void BorrowerPicker::btnSearchClick()
{
    // The borrower filter has no days, so neither a refusal text nor a DayRange is passed.
    runSearch(store().borrowerQuery({cmbDW->currentText(), cmbXB->currentText(), edtXM->text()}), QString(), nullptr);
}

void BorrowerPicker::takeCurrent()
{
    // A click or double-click keeps only the borrower's JYBH; no other field of the row is held.
    SelectedJYBH = grid->currentText(QStringLiteral("JYBH"));
}

} // namespace bilu
