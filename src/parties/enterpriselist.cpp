/*
 * Puts the enterprise finder and a licence grid on one docked page. The finder's widgets are
 * aliased into public members, its label joins a result line beside the 管理企业 button, and a first
 * search runs in the constructor. Clicking a row stores its QYBH in m_chosen and loads that
 * enterprise's licences. Each new search clears m_chosen, but it clears the licences only when the
 * search succeeded with no rows. Query failures show message 26 and close the page.
 */
#include "parties/enterpriselist.h"

#include "parties/enterprisefinder.h"
#include "parties/enterprisepicker.h"
#include "parties/enterpriseregisterform.h"
#include "parties/enterprisesearch.h"
#include "parties/licences.h"
#include "parties/partyui.h"

#include "core/error.h"
#include "services/messages.h"
#include "services/showmsg.h"
#include "widgets/gridlook.h"
#include "widgets/screenregistry.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace bilu {

EnterpriseList::EnterpriseList(const Edition &edition, QWidget *parent)
    : QWidget(parent), m_edition(edition), m_licences(this)
{
    setObjectName(QStringLiteral("TfrmQYCX_bd"));
    setWindowTitle(QStringLiteral("企业管理"));
    auto *layout = new QVBoxLayout(this);

    // ListFile lists and the full column set, safety columns included.
    finder = new EnterpriseFinder(edition, QStringLiteral("查询条件（企业相关信息模糊查询）"), EnterpriseSearchBox::Lists::ListFile,
                                  EnterpriseResultColumns(true), this);
    searchBox = finder->searchBox;
    btnSearch = finder->btnSearch;
    lblResult = finder->lblResult;
    DBGrid = finder->DBGrid;
    layout->addWidget(finder->searchGroup);

    auto *resultLine = new QHBoxLayout;
    btncpbmb = NewFlatButton(QStringLiteral("管理企业"), "btncpbmb", this);
    resultLine->addWidget(new QLabel(QStringLiteral("查询结果： "), this));
    // addWidget only places the label in this line; it is still the finder's label, so search sets
    // its text here.
    resultLine->addWidget(lblResult, 1);
    resultLine->addWidget(btncpbmb);
    layout->addLayout(resultLine);
    layout->addWidget(finder->listGroup, 3);

    auto *licenceGroup = new QGroupBox(QStringLiteral("企业证照列表"), this);
    auto *licenceLayout = new QVBoxLayout(licenceGroup);
    DBGridEh1 = new LicenceGrid(&m_licences, licenceGroup);
    licenceLayout->addWidget(DBGridEh1);
    layout->addWidget(licenceGroup, 2);
    connect(btnSearch, &QPushButton::clicked, this, &EnterpriseList::btnSearchClick);
    connect(DBGrid, &QTableView::clicked, this, &EnterpriseList::rowClicked);
    connect(DBGrid, &QTableView::doubleClicked, this, &EnterpriseList::doubleClicked);
    connect(DBGridEh1, &QTableView::doubleClicked, this, &EnterpriseList::doubleClicked);
    connect(btncpbmb, &QPushButton::clicked, this, [this] { ExecAndFree(new EnterpriseRegisterForm(m_edition)); });

    // Runs once at construction, so the page opens with results.
    btnSearchClick();
}

RecordTableModel *EnterpriseList::result()
{
    return finder->result();
}

void EnterpriseList::btnSearchClick()
{
    m_chosen.clear();
    // A failed search leaves the licence rows as they were.
    if (finder->search() && !finder->hasRows())
        m_licences.clear();
}

void EnterpriseList::rowClicked(const QModelIndex &index)
{
    if (!finder->hasRows() || !index.isValid()) {
        m_chosen.clear();
        return;
    }
    const QVariant number = finder->result()->value(index.row(), QStringLiteral("QYBH"));
    // A row without a number changes nothing: the previous choice and its licences stay.
    if (number.isNull())
        return;
    m_chosen = number.toString();
    loadLicences();
}

void EnterpriseList::loadLicences()
{
    try {
        // The chosen number is the only bound value of LicenceTable::listSql.
        m_licences.load(m_edition.connection(), LicenceTable::listSql(), {m_chosen});
    } catch (const Error &e) {
        ShowMsg(26, e.message(), 0, this);
        CloseWhenIdle(this);
        return;
    }
    DBGridEh1->showColumns();
    // Licence rows clear the result label, which removes a " 0 条匹配记录" left there.
    if (m_licences.rowCount() > 0)
        lblResult->clear();
}

void EnterpriseList::doubleClicked()
{
    // With rows present a double-click does nothing here.
    if (!finder->hasRows())
        ShowNotice(QStringLiteral("请选择记录"), MsgIcon::Stop, this);
}

} // namespace bilu
