/*
 * Gives the enterprise picker its search box, query and grid columns, and builds the column list
 * it shares with the enterprise list. The constructor creates the box inside the picker's search
 * group, finishes the layout and then runs a first search. searchSql builds the query from the
 * box's criteria with the row limit its caller passes in. openRegister opens the register form
 * modally and frees it afterwards.
 */
#include "parties/enterprisepicker.h"

#include "parties/enterpriseregisterform.h"
#include "parties/enterprisesearch.h"

#include "widgets/screenregistry.h"

#include <QGroupBox>

namespace bilu {

QList<QueryColumn> EnterpriseResultColumns(bool withSafetyColumns)
{
    // Each entry is field, title and width. Nine base columns, 16 with the safety set; the id
    // column added below makes 10 or 17 in all.
    QList<QueryColumn> columns = {{QStringLiteral("QYBH"), QStringLiteral("编号"), 80},
                                 {QStringLiteral("DJRQ"), QStringLiteral("登记日期"), 70},
                                 {QStringLiteral("QYMC"), QStringLiteral("企业名称"), 180},
                                 {QStringLiteral("SSHY"), QStringLiteral("所属行业"), 100},
                                 {QStringLiteral("AQJB"), QStringLiteral("安全级别"), 60},
                                 {QStringLiteral("QYDZ"), QStringLiteral("企业地址"), 180},
                                 {QStringLiteral("QYFR"), QStringLiteral("法人代表"), 60},
                                 {QStringLiteral("QYFR_ZW"), QStringLiteral("职务"), 60},
                                 {QStringLiteral("QYFR_LXDH"), QStringLiteral("联系电话"), 80}};
    if (withSafetyColumns) {
        columns << QueryColumn{QStringLiteral("ZGRS"), QStringLiteral("职工人数"), 60}
                << QueryColumn{QStringLiteral("TSGZRS"), QStringLiteral("特殊工种"), 60}
                << QueryColumn{QStringLiteral("AQGLJG"), QStringLiteral("安全管理机构"), 100}
                << QueryColumn{QStringLiteral("AQGLJG_RS"), QStringLiteral("人数"), 50}
                << QueryColumn{QStringLiteral("AQGLJG_LXDH"), QStringLiteral("电话"), 120}
                << QueryColumn{QStringLiteral("AQJG_FZR"), QStringLiteral("安全负责人"), 80}
                << QueryColumn{QStringLiteral("AQJG_FZRDH"), QStringLiteral("手机"), 80};
    }
    // id comes last, with no title and width 0.
    columns << QueryColumn{QStringLiteral("id"), QString(), 0};
    return columns;
}

EnterprisePicker::EnterprisePicker(const Edition &edition, QWidget *parent)
    : PartyPicker(edition, QStringLiteral("企业管理(&M)"), parent)
{
    setObjectName(edition.isNetwork() ? QStringLiteral("TfrmQYXZ") : QStringLiteral("TfrmQYXZ_bd"));
    setWindowTitle(QStringLiteral("企业选择"));
    searchBox = new EnterpriseSearchBox(QStringLiteral("企业："), 8, QStringLiteral("显示："), searchGroup);
    searchBox->loadLists(edition, EnterpriseSearchBox::Lists::ListFile);
    // edttk aliases the box's own field.
    edttk = searchBox->edttk;
    finishLayout(searchBox, QString());
    // The first search runs only after the box is created and the layout finished.
    search();
}

BoundSql EnterprisePicker::searchSql(int rowLimit) const
{
    EnterpriseCriteria criteria = searchBox->criteria();
    // The caller's limit replaces whatever limit the box's criteria hold, so a caller passing 50
    // queries at most 50 rows.
    criteria.rowLimit = rowLimit;
    return EnterpriseSearchSql(edition().dialect(), criteria);
}

QList<QueryColumn> EnterprisePicker::gridColumns() const
{
    // Without the safety columns: 10 columns, id included.
    return EnterpriseResultColumns(false);
}

void EnterprisePicker::openRegister()
{
    ExecAndFree(new EnterpriseRegisterForm(edition()));
}

} // namespace bilu
