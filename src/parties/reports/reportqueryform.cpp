/*
 * Provides the report query screen with two tabs. The first lists enterprises through an
 * EnterpriseFinder and, below them, the reports of the clicked enterprise. The second searches
 * reports by name, number, creation days and row limit through ReportSearchSql. Clicks on either
 * report grid store the row's XH and QYBH in shared fields, which the view and copy buttons pass
 * to ShowReportEditor with mode 2 or 9. The delete buttons act instead on the grid's current row
 * through ReportStore, and a database error shows message 26 and closes the form.
 */
#include "parties/reports/reportqueryform.h"

#include "parties/partyui.h"
#include "parties/enterprisefinder.h"
#include "parties/reports/reportlauncher.h"
#include "parties/reports/reporteditor.h"
#include "parties/reports/reportquery.h"
#include "parties/reports/reportstore.h"

#include "core/clock.h"
#include "core/error.h"
#include "platform/db/sql.h"
#include "services/messages.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "widgets/gridlook.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace bilu {
namespace {

// Tooltip shared by both copy buttons.
const QString CopyHint = QStringLiteral("可以将该文书复制到要下达文书的企业");

QTableView *reportGrid(RecordTableModel *model, const char *name, QWidget *parent)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(name));
    ApplyListGridLook(grid);
    // The model's midnight-time setting is made before the model is attached to the grid.
    model->setMidnightTime(MidnightTime::Shown);
    grid->setModel(model);
    return grid;
}

// Columns of the first tab's report grid.
const QList<QueryColumn> &EnterpriseReportColumns()
{
    static const QList<QueryColumn> columns = {
        {QStringLiteral("XH"), QStringLiteral("序号"), 60},   {QStringLiteral("WJM"), QStringLiteral("文书名称"), 200},
        {QStringLiteral("WH"), QStringLiteral("文号"), 100},  {QStringLiteral("BZ"), QStringLiteral("备注"), 100},
        {QStringLiteral("CJSJ"), QStringLiteral("日期"), 100},
    };
    return columns;
}

// The same columns as the first tab, with QYMC and QYFR after XH; only ReportSearchSql selects
// these two.
const QList<QueryColumn> &FoundReportColumns()
{
    static const QList<QueryColumn> columns = {
        {QStringLiteral("XH"), QStringLiteral("序号"), 60},      {QStringLiteral("QYMC"), QStringLiteral("企业名称"), 100},
        {QStringLiteral("QYFR"), QStringLiteral("法人"), 100},   {QStringLiteral("WJM"), QStringLiteral("文书名称"), 200},
        {QStringLiteral("WH"), QStringLiteral("文号"), 100},     {QStringLiteral("BZ"), QStringLiteral("备注"), 100},
        {QStringLiteral("CJSJ"), QStringLiteral("日期"), 100},
    };
    return columns;
}

QDateEdit *dayPicker(const QDate &day, const char *name, QWidget *parent)
{
    auto *picker = new QDateEdit(day, parent);
    picker->setObjectName(QLatin1String(name));
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setCalendarPopup(true);
    return picker;
}

} // namespace

// Both record models are members parented to the form, so the grids built later can point at them.
ReportQueryForm::ReportQueryForm(const Edition &edition, QWidget *parent)
    : QWidget(parent), m_edition(edition), m_reports(this), m_found(this)
{
    setObjectName(edition.isNetwork() ? QStringLiteral("TfrmCQBG_WSCX") : QStringLiteral("TfrmCQBG_WSCX_bd"));
    setWindowTitle(QStringLiteral("文书查询"));
    auto *layout = new QVBoxLayout(this);
    tabs = new QTabWidget(this);
    tabs->addTab(buildEnterpriseTab(), QStringLiteral("按企业查"));
    tabs->addTab(buildReportTab(), QStringLiteral("按文书报告查"));
    layout->addWidget(tabs);
    // Only the first tab's enterprise search runs at construction; the second tab lists nothing
    // until its search button is pressed.
    btnSearchClick();
}

QWidget *ReportQueryForm::buildEnterpriseTab()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    enterprises = new EnterpriseFinder(m_edition, QStringLiteral("查询条件（查询要呈请文书的企业）"), EditionLists(m_edition),
                                       ReportEnterpriseColumns(), page);
    layout->addWidget(enterprises->searchGroup);

    auto *resultLine = new QHBoxLayout;
    FlatButton1 = NewFlatButton(QStringLiteral("删除文书报告(&D)"), "FlatButton1", page);
    FlatButton2 = NewFlatButton(QStringLiteral("查看文书报告(&V)"), "FlatButton2", page);
    FlatButton6 = NewFlatButton(QStringLiteral("复制文书报告(&V)"), "FlatButton6", page, CopyHint);
    resultLine->addWidget(new QLabel(QStringLiteral("查询结果： "), page));
    resultLine->addWidget(enterprises->lblResult, 1);
    resultLine->addWidget(FlatButton1);
    resultLine->addWidget(FlatButton2);
    resultLine->addWidget(FlatButton6);
    layout->addLayout(resultLine);
    layout->addWidget(enterprises->listGroup, 3);

    auto *reportGroup = new QGroupBox(QStringLiteral("文件列表"), page);
    auto *reportLayout = new QVBoxLayout(reportGroup);
    DBGridEh1 = reportGrid(&m_reports, "DBGridEh1", reportGroup);
    reportLayout->addWidget(DBGridEh1);
    layout->addWidget(reportGroup, 2);

    connect(enterprises->btnSearch, &QPushButton::clicked, this, &ReportQueryForm::btnSearchClick);
    connect(enterprises->DBGrid, &QTableView::clicked, this, &ReportQueryForm::enterpriseClicked);
    // Each report grid's click passes its own model, so reportClicked reads the row from the grid
    // that was clicked.
    connect(DBGridEh1, &QTableView::clicked, this, [this](const QModelIndex &index) { reportClicked(m_reports, index); });
    // Double-clicks on both grids of this tab go to doubleClicked, which only looks at the
    // enterprise grid.
    for (QTableView *grid : {enterprises->DBGrid, DBGridEh1})
        connect(grid, &QTableView::doubleClicked, this, &ReportQueryForm::doubleClicked);
    connect(FlatButton1, &QPushButton::clicked, this, &ReportQueryForm::FlatButton1Click);
    connect(FlatButton2, &QPushButton::clicked, this, &ReportQueryForm::FlatButton2Click);
    connect(FlatButton6, &QPushButton::clicked, this, &ReportQueryForm::FlatButton6Click);
    return page;
}

QWidget *ReportQueryForm::buildReportTab()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *searchGroup = new QGroupBox(QStringLiteral("查询条件（文书相关信息模糊查询）"), page);
    auto *search = new QGridLayout(searchGroup);
    edtWJM = new QLineEdit(searchGroup);
    edtWJM->setObjectName(QStringLiteral("edtWJM"));
    edtWH = new QLineEdit(searchGroup);
    edtWH->setObjectName(QStringLiteral("edtWH"));
    // The document number field takes at most eight characters.
    edtWH->setMaxLength(8);
    const QDate today = currentDate();
    dtPk_b_ck = new QCheckBox(searchGroup);
    dtPk_b_ck->setObjectName(QStringLiteral("dtPk_b_ck"));
    dtPk_b_ck->setToolTip(QStringLiteral("日期开始条件是否有效"));
    // The date range defaults to the last 30 days, but both checkboxes start unchecked, so no date
    // term applies until one is ticked.
    dtPk_B = dayPicker(today.addDays(-30), "dtPk_B", searchGroup);
    dtPk_E_ck = new QCheckBox(searchGroup);
    dtPk_E_ck->setObjectName(QStringLiteral("dtPk_E_ck"));
    dtPk_E_ck->setToolTip(QStringLiteral("日期结束条件是否有效"));
    dtPk_E = dayPicker(today, "dtPk_E", searchGroup);
    edttk1 = NewRowCountEdit(searchGroup);
    edttk1->setObjectName(QStringLiteral("edttk1"));
    // Default row count; if the field is emptied, the search writes 20 into it.
    edttk1->setText(QStringLiteral("30"));
    FlatButton3 = NewFlatButton(QStringLiteral("查询(&R)"), "FlatButton3", searchGroup);
    search->addWidget(new QLabel(QStringLiteral("文件名："), searchGroup), 0, 0);
    search->addWidget(edtWJM, 0, 1);
    search->addWidget(new QLabel(QStringLiteral("文号："), searchGroup), 0, 2);
    search->addWidget(edtWH, 0, 3);
    search->addWidget(new QLabel(QStringLiteral("显示前："), searchGroup), 0, 4);
    auto *count = new QHBoxLayout;
    count->addWidget(edttk1);
    count->addWidget(new QLabel(QStringLiteral("条数据"), searchGroup));
    search->addLayout(count, 0, 5);
    search->addWidget(new QLabel(QStringLiteral("创建日期(起)："), searchGroup), 1, 0);
    auto *from = new QHBoxLayout;
    from->addWidget(dtPk_b_ck);
    from->addWidget(dtPk_B, 1);
    search->addLayout(from, 1, 1);
    search->addWidget(new QLabel(QStringLiteral("至"), searchGroup), 1, 2);
    auto *to = new QHBoxLayout;
    to->addWidget(dtPk_E_ck);
    to->addWidget(dtPk_E, 1);
    search->addLayout(to, 1, 3);
    search->addWidget(FlatButton3, 1, 5);
    search->setColumnStretch(1, 1);
    search->setColumnStretch(3, 1);
    layout->addWidget(searchGroup);

    auto *resultLine = new QHBoxLayout;
    Label8 = new QLabel(page);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setStyleSheet(QStringLiteral("color: red;"));
    FlatButton7 = NewFlatButton(QStringLiteral("复制文书报告(&V)"), "FlatButton7", page, CopyHint);
    FlatButton5 = NewFlatButton(QStringLiteral("查看文书报告(&V)"), "FlatButton5", page);
    FlatButton4 = NewFlatButton(QStringLiteral("删除文书报告(&D)"), "FlatButton4", page);
    resultLine->addWidget(new QLabel(QStringLiteral("查询结果： "), page));
    resultLine->addWidget(Label8, 1);
    resultLine->addWidget(FlatButton7);
    resultLine->addWidget(FlatButton5);
    resultLine->addWidget(FlatButton4);
    layout->addLayout(resultLine);

    auto *reportGroup = new QGroupBox(QStringLiteral("文件列表"), page);
    auto *reportLayout = new QVBoxLayout(reportGroup);
    DBGridEh2 = reportGrid(&m_found, "DBGridEh2", reportGroup);
    reportLayout->addWidget(DBGridEh2);
    layout->addWidget(reportGroup, 1);

    connect(FlatButton3, &QPushButton::clicked, this, &ReportQueryForm::FlatButton3Click);
    connect(DBGridEh2, &QTableView::clicked, this, [this](const QModelIndex &index) { reportClicked(m_found, index); });
    connect(DBGridEh2, &QTableView::doubleClicked, this, &ReportQueryForm::doubleClicked);
    connect(FlatButton5, &QPushButton::clicked, this, &ReportQueryForm::FlatButton5Click);
    connect(FlatButton7, &QPushButton::clicked, this, &ReportQueryForm::FlatButton7Click);
    connect(FlatButton4, &QPushButton::clicked, this, &ReportQueryForm::FlatButton4Click);
    return page;
}

void ReportQueryForm::fail(const QString &message)
{
    // Shows message 26 and hands the form to CloseWhenIdle; it is used for load, search and
    // database delete errors.
    ShowMsg(26, message, 0, this);
    CloseWhenIdle(this);
}

void ReportQueryForm::btnSearchClick()
{
    // The choice is cleared first, so right after a search the lower grid lists the reports whose
    // QYBH is empty. If the search fails or finds no enterprise, the report grid keeps what it
    // showed before.
    m_chosenQYBH.clear();
    if (enterprises->search() && enterprises->hasRows())
        listReports();
}

void ReportQueryForm::listReports()
{
    const BoundSql query = EnterpriseReportsSql(m_chosenQYBH);
    try {
        // On failure, the grid columns are not reapplied and the form is closed.
        m_reports.load(m_edition.connection(), query.sql, query.values);
    } catch (const Error &e) {
        fail(e.message());
        return;
    }
    ShowGridColumns(DBGridEh1, EnterpriseReportColumns());
    // Finding reports clears the finder's result label; with none, the label is left as the search
    // set it.
    if (m_reports.rowCount() > 0)
        enterprises->lblResult->clear();
}

void ReportQueryForm::FlatButton3Click()
{
    // An emptied row count counts as the first tab's does.
    if (edttk1->text().trimmed().isEmpty())
        edttk1->setText(QStringLiteral("20"));
    ReportCriteria criteria;
    criteria.name = edtWJM->text();
    criteria.number = edtWH->text();
    // Each date bound is only set while its checkbox is ticked.
    if (dtPk_b_ck->isChecked())
        criteria.from = dtPk_B->date();
    if (dtPk_E_ck->isChecked())
        criteria.to = dtPk_E->date();
    try {
        // parseRowLimit is given 20 as its fallback and may raise Error, which the catch below
        // handles like a failed load.
        criteria.rowLimit = parseRowLimit(edttk1->text(), 20);
        const BoundSql query = ReportSearchSql(m_edition.dialect(), criteria);
        m_found.load(m_edition.connection(), query.sql, query.values);
    } catch (const Error &e) {
        fail(e.message());
        return;
    }
    ShowGridColumns(DBGridEh2, FoundReportColumns());
    // Label8 reports an empty result and is cleared otherwise.
    if (m_found.rowCount() == 0)
        Label8->setText(QStringLiteral(" 0 条匹配记录"));
    else
        Label8->clear();
}

void ReportQueryForm::enterpriseClicked(const QModelIndex &index)
{
    // A click while the grid has no rows chooses nothing and leaves the report grid as it was.
    if (!enterprises->hasRows()) {
        m_chosenQYBH.clear();
        return;
    }
    m_chosenQYBH = enterprises->numberAt(index.row());
    listReports();
}

void ReportQueryForm::reportClicked(const RecordTableModel &list, const QModelIndex &index)
{
    // The XH is cleared first, so a click on no cell leaves no report chosen.
    m_chosenXH.clear();
    if (list.rowCount() == 0 || !index.isValid())
        return;
    m_chosenXH = list.text(index.row(), QStringLiteral("XH"));
    // The report's own enterprise replaces the chosen one, so a report found on the second tab
    // opens with its enterprise.
    m_chosenQYBH = list.text(index.row(), QStringLiteral("QYBH"));
}

void ReportQueryForm::doubleClicked()
{
    // Whichever grid was double-clicked, the enterprise grid's current number becomes the choice
    // when the grid has rows and the number is not empty.
    const QString current = enterprises->currentNumber();
    if (enterprises->hasRows() && !current.isEmpty())
        m_chosenQYBH = current;
}

void ReportQueryForm::open(const RecordTableModel &list, const QString &mode)
{
    // Only a report clicked in this opening: never one remembered from an earlier one.
    if (list.rowCount() == 0 || m_chosenXH.isEmpty()) {
        ShowNotice(QStringLiteral("请选择记录！"), MsgIcon::Stop, this);
        return;
    }
    // list only decides whether anything is shown. The XH and QYBH sent are those of the last
    // report click, on whichever tab it happened.
    ReportRequest opening;
    opening.ReportNo = m_chosenXH;
    opening.ReportMode = mode;
    opening.ReportQYBH = m_chosenQYBH;
    ShowReportEditor(m_edition, opening, this);
}

void ReportQueryForm::FlatButton2Click()
{
    // The view buttons pass mode 2 and the copy buttons pass 9.
    open(m_reports, QStringLiteral("2"));
}

void ReportQueryForm::FlatButton6Click()
{
    open(m_reports, QStringLiteral("9"));
}

void ReportQueryForm::FlatButton5Click()
{
    open(m_found, QStringLiteral("2"));
}

void ReportQueryForm::FlatButton7Click()
{
    open(m_found, QStringLiteral("9"));
}

void ReportQueryForm::FlatButton1Click()
{
    // Only the first tab's delete lists the reports again afterwards.
    remove(DBGridEh1, m_reports, true);
}

void ReportQueryForm::FlatButton4Click()
{
    remove(DBGridEh2, m_found, false);
}

void ReportQueryForm::remove(QTableView *grid, RecordTableModel &list, bool relist)
{
    // The row comes from the grid's current index, not from the remembered XH.
    const int row = grid->currentIndex().row();
    // No current index gives row -1, and rows past the model's end are refused too.
    if (list.rowCount() == 0 || row < 0 || row >= list.rowCount()) {
        ShowNotice(QStringLiteral("请选择文书报告文件记录！"), MsgIcon::Stop, this);
        return;
    }
    if (!ConfirmOkCancel(QStringLiteral("真的要删除吗？"), this))
        return;
    // By the row's id: an officer deletes only his own reports, admin any.
    const qint64 id = list.value(row, QStringLiteral("id")).toLongLong();
    const QString number = list.text(row, QStringLiteral("XH"));
    try {
        // The session's user and department numbers go to ReportStore along with the row's id.
        ReportStore(m_edition.connection(), m_edition.kind())
            .remove(id, ReportUser{Session().CurrentUserNo, Session().CurrentDeptNo});
    } catch (const DbError &e) {
        fail(e.message());
        return;
    } catch (const Error &e) {
        ShowMsg(26, e.message(), 0, this);
        return;
    }
    // Forgetting a deleted XH keeps the view and copy buttons from sending it.
    if (number == m_chosenXH)
        m_chosenXH.clear();
    // Only DBGridEh1 is reloaded here; DBGridEh2 keeps its rows until its next search.
    if (relist)
        listReports();
}

} // namespace bilu
