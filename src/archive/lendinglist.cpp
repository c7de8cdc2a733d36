/*
 * Builds the lending list window and wires its commands. The constructor fills one filter row,
 * four command buttons and a sixteen-column grid through the ArchiveList base. It connects each
 * button and the grid's double-click to a handler, then runs one search so the window opens
 * filled. A search reads the widgets into a LendingFilter and hands the query that LendingStore
 * builds to the grid. New, edit, double-click and return open a dialog keyed by m_selectedId, and
 * delete removes the chosen row through LendingStore.
 */
#include "archive/lendinglist.h"

#include "archive/lendingdialogs.h"
#include "archive/lendings.h"

#include "services/messages.h"
#include "services/session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bilu {
LendingList::LendingList(const Edition &edition, QWidget *parent) : ArchiveList(edition, parent)
{
    setObjectName(QStringLiteral("frmDAJY_CX"));
    setWindowTitle(QStringLiteral("档案借阅归还"));

    auto *filters = new QGroupBox(QStringLiteral("查询条件"), this);
    auto *row = new QHBoxLayout(filters);
    cmbDW = NewFilterCombo("cmbDW", filters);
    row->addWidget(new QLabel(QStringLiteral("借阅人单位："), filters));
    row->addWidget(cmbDW, 2);
    // days supplies the first and last day that btnSearchClick puts into the filter; chkGH decides
    // which date column those days bound.
    days = std::make_unique<DayRange>(filters, row, QStringLiteral("借阅日期(起)："));
    // When checked, listQuery applies the day range to the return date GHRQ instead of the lending
    // date JYRQ, and a reversed range is refused with the return-date message.
    chkGH = new QCheckBox(QStringLiteral("归还"), filters);
    chkGH->setObjectName(QStringLiteral("chkGH"));
    chkGH->setToolTip(QStringLiteral("选中查询归还日期条件"));
    edtXM = NewFilterEdit("edtXM", filters);
    edtWJJH = NewFilterEdit("edtWJJH", filters);
    edtWJZH = NewFilterEdit("edtWJZH", filters);
    btnSearch = NewCommandButton(QStringLiteral("查询(&R)"), "btnSearch", filters);
    row->addWidget(chkGH);
    row->addWidget(new QLabel(QStringLiteral("借阅人："), filters));
    row->addWidget(edtXM, 1);
    row->addWidget(new QLabel(QStringLiteral("借阅文件件号："), filters));
    row->addWidget(edtWJJH, 1);
    row->addWidget(new QLabel(QStringLiteral("文件字号："), filters));
    row->addWidget(edtWJZH, 1);
    row->addWidget(btnSearch);

    FlatButton7 = NewCommandButton(QStringLiteral("归还(&R)"), "FlatButton7", this);
    btnNew = NewCommandButton(QStringLiteral("借阅(&N)"), "btnNew", this);
    btnEdit = NewCommandButton(QStringLiteral("修改(&M)"), "btnEdit", this);
    btnDelete = NewCommandButton(QStringLiteral("删除(&D)"), "btnDelete", this);
    // Each column key must be a column that LendingStore::listQuery selects. The handlers also
    // read the row's "id" and "GHRQ" through grid->currentText, so those must stay in the query's
    // column list.
    layOut(filters, {FlatButton7, btnNew, btnEdit, btnDelete},
           {{QStringLiteral("借阅编号"), QStringLiteral("JYBH"), 80, true},
            {QStringLiteral("借阅日期"), QStringLiteral("JYRQ"), 80, true},
            {QStringLiteral("归还日期"), QStringLiteral("GHRQ"), 100, true},
            {QStringLiteral("借阅人"), QStringLiteral("XM"), 100, true},
            {QStringLiteral("性别"), QStringLiteral("XB"), 60, true},
            {QStringLiteral("证件名称"), QStringLiteral("ZJMC"), 100, true},
            {QStringLiteral("证件号码"), QStringLiteral("ZJHM"), 100, true},
            {QStringLiteral("联系电话"), QStringLiteral("LXDH"), 100, true},
            {QStringLiteral("联系地址"), QStringLiteral("LXDZ"), 100, true},
            {QStringLiteral("单位名称"), QStringLiteral("DWMC"), 140, true},
            {QStringLiteral("文件件号"), QStringLiteral("WJJH"), 100, true},
            {QStringLiteral("文件字号"), QStringLiteral("WJZH"), 100, true},
            {QStringLiteral("文件题名"), QStringLiteral("WJTM"), 100, true},
            {QStringLiteral("接待人员"), QStringLiteral("JDR"), 100, true},
            {QStringLiteral("归还登记人"), QStringLiteral("GHDJR"), 100, true},
            {QStringLiteral("备注"), QStringLiteral("BZ"), 80, true}});

    connect(btnSearch, &QPushButton::clicked, this, &LendingList::btnSearchClick);
    connect(btnNew, &QPushButton::clicked, this, &LendingList::btnNewClick);
    connect(btnEdit, &QPushButton::clicked, this, &LendingList::btnEditClick);
    connect(btnDelete, &QPushButton::clicked, this, &LendingList::btnDeleteClick);
    connect(FlatButton7, &QPushButton::clicked, this, &LendingList::FlatButton7Click);
    // A double-click opens the same edit dialog as btnEdit, but it reads the row id directly
    // instead of going through chooseCurrent.
    connect(grid, &ArchiveGrid::doubleClicked, this, &LendingList::doubleClicked);

    // The network filter is typed; the standalone one offers the officer's units.
    if (!edition.listsInDatabase())
        FillFilterCombo(cmbDW, QStringLiteral("收发文单位"));
    // The first search runs here, after every filter widget exists and the unit combo is filled,
    // because btnSearchClick reads all of them.
    btnSearchClick();
}

void LendingList::btnSearchClick()
{
    // The filter takes the texts as typed; the store decides which ones filter nothing.
    LendingFilter filter{cmbDW->currentText(), edtXM->text(), edtWJJH->text(), edtWJZH->text(), chkGH->isChecked(),
                         days->first(), days->last()};
    // A new store is made for each search with the current user's number as owner, so the grid
    // shows only that user's lendings. The department is left empty because listing never writes
    // it.
    const LendingStore store(m_edition.connection(), m_edition.kind(), Session().CurrentUserNo);
    // listQuery returns no query when the last day lies before the first. Then the grid is not
    // searched, and RefuseDayOrder shows the message for whichever date column chkGH selected.
    if (const std::optional<PagedQuery> query = store.listQuery(filter))
        grid->search(m_edition, *query, this);
    else
        RefuseDayOrder(filter.returned ? QStringLiteral("归还日期（止）不能早于归还日期（起），请重新输入!")
                                       : QStringLiteral("借阅日期（止）不能早于借阅日期（起），请重新输入!"),
                       *days, this);
}

void LendingList::btnNewClick()
{
    // Clearing the id keeps a new lending from being tied to the row chosen last; the dialog also
    // receives an empty id.
    m_selectedId.clear();
    runDialog(new LendingDialog(m_edition, this), QString());
}

void LendingList::btnEditClick()
{
    if (chooseCurrent())
        runDialog(new LendingDialog(m_edition, this), m_selectedId);
}

void LendingList::doubleClicked()
{
    // On an empty grid there is no current row to read an id from.
    if (!grid->hasRows())
        return;
    m_selectedId = grid->currentText(QStringLiteral("id"));
    runDialog(new LendingDialog(m_edition, this), m_selectedId);
}

void LendingList::FlatButton7Click()
{
    // The warning and the dialog are both of the current row.
    if (!chooseCurrent())
        return;
    // A non-blank GHRQ means the return was already registered. The notice only warns, and the
    // return dialog still opens after it for the same row.
    if (!grid->currentText(QStringLiteral("GHRQ")).trimmed().isEmpty())
        ShowNotice(QStringLiteral("文件已归还，请确认！"), MsgIcon::Stop, this);
    runDialog(new ReturnDialog(m_edition, this), m_selectedId);
}

void LendingList::btnDeleteClick()
{
    // deleteCurrent supplies the chosen row's id. remove matches only a whole-number id whose row
    // has this user's YHBH, and its boolean result is dropped here.
    deleteCurrent([this](const QString &id) {
        LendingStore(m_edition.connection(), m_edition.kind(), Session().CurrentUserNo).remove(id);
    });
}

} // namespace bilu
