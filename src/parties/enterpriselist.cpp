#include "parties/enterpriselist.h"

#include "parties/enterprisepicker.h"
#include "parties/enterpriseregisterform.h"
#include "parties/enterprisesearch.h"
#include "parties/licences.h"
#include "parties/partyui.h"

#include "core/error.h"
#include "services/messages.h"
#include "services/showmsg.h"
#include "widgets/gridlook.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace bilu {

TfrmQYCX_bd::TfrmQYCX_bd(const Edition &edition, QWidget *parent)
    : QWidget(parent), m_edition(edition), m_licences(this)
{
    setObjectName(QStringLiteral("TfrmQYCX_bd"));
    setWindowTitle(QStringLiteral("企业管理"));
    auto *layout = new QVBoxLayout(this);

    auto *searchGroup = new QGroupBox(QStringLiteral("查询条件（企业相关信息模糊查询）"), this);
    auto *searchLayout = new QHBoxLayout(searchGroup);
    searchBox = new EnterpriseSearchBox(QStringLiteral("企业名称："), 0, QStringLiteral("显示前："), searchGroup);
    btnSearch = new QPushButton(QStringLiteral("查询(&R)"), searchGroup);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    searchLayout->addWidget(searchBox, 1);
    searchLayout->addWidget(btnSearch);
    layout->addWidget(searchGroup);

    auto *resultLine = new QHBoxLayout;
    lblResult = new QLabel(this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setStyleSheet(QStringLiteral("color: red;"));
    btncpbmb = new QPushButton(QStringLiteral("管理企业"), this);
    btncpbmb->setObjectName(QStringLiteral("btncpbmb"));
    resultLine->addWidget(new QLabel(QStringLiteral("查询结果： "), this));
    resultLine->addWidget(lblResult, 1);
    resultLine->addWidget(btncpbmb);
    layout->addLayout(resultLine);

    auto *listGroup = new QGroupBox(QStringLiteral("企业列表"), this);
    auto *listLayout = new QVBoxLayout(listGroup);
    DBGrid = new QTableView(listGroup);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    ApplyListGridLook(DBGrid);
    DBGrid->setModel(&m_result);
    listLayout->addWidget(DBGrid);
    layout->addWidget(listGroup, 3);

    auto *licenceGroup = new QGroupBox(QStringLiteral("企业证照列表"), this);
    auto *licenceLayout = new QVBoxLayout(licenceGroup);
    DBGridEh1 = new LicenceGrid(&m_licences, licenceGroup);
    licenceLayout->addWidget(DBGridEh1);
    layout->addWidget(licenceGroup, 2);
    for (QPushButton *b : {btnSearch, btncpbmb}) {
        b->setFlat(true);
        b->setAutoDefault(false);
    }

    connect(btnSearch, &QPushButton::clicked, this, &TfrmQYCX_bd::btnSearchClick);
    connect(DBGrid, &QTableView::clicked, this, &TfrmQYCX_bd::rowClicked);
    connect(DBGrid, &QTableView::doubleClicked, this, &TfrmQYCX_bd::doubleClicked);
    connect(DBGridEh1, &QTableView::doubleClicked, this, &TfrmQYCX_bd::doubleClicked);
    connect(btncpbmb, &QPushButton::clicked, this, [this] {
        QPointer<TfrmQYGL> form = new TfrmQYGL(m_edition);
        form->exec();
        delete form.data();
    });

    searchBox->loadLists(edition, EnterpriseSearchBox::Lists::ListFile);
    btnSearchClick();
}

void TfrmQYCX_bd::btnSearchClick()
{
    m_chosen.clear();
    try {
        const BoundSql query = searchBox->query(m_edition);
        m_result.load(m_edition.connection(), query.sql, query.values);
    } catch (const Error &e) {
        ShowMsg(26, e.message(), 0, this);
        CloseWhenIdle(this);
        return;
    }
    ShowGridColumns(DBGrid, EnterpriseResultColumns(true), false);
    if (m_result.rowCount() == 0) {
        lblResult->setText(QStringLiteral(" 0 条匹配记录"));
        m_licences.clearRows();
        return;
    }
    lblResult->clear();
}

void TfrmQYCX_bd::rowClicked(const QModelIndex &index)
{
    if (m_result.rowCount() == 0 || !index.isValid()) {
        m_chosen.clear();
        return;
    }
    const QVariant number = m_result.value(index.row(), QStringLiteral("QYBH"));
    if (number.isNull())
        return;
    m_chosen = number.toString();
    loadLicences();
}

void TfrmQYCX_bd::loadLicences()
{
    try {
        m_licences.load(m_edition.connection(), LicenceTable::listSql(), {m_chosen});
    } catch (const Error &e) {
        ShowMsg(26, e.message(), 0, this);
        CloseWhenIdle(this);
        return;
    }
    DBGridEh1->showColumns();
    if (m_licences.rowCount() > 0)
        lblResult->clear();
}

void TfrmQYCX_bd::doubleClicked()
{
    if (m_result.rowCount() == 0)
        ShowNotice(QStringLiteral("请选择记录"), MsgIcon::Stop, this);
}

} // namespace bilu
