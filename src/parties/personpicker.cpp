/*
 * Builds the person picker's inputs on PartyPicker and supplies its statement, columns and key.
 * The edition decides the window's object name, the employer box's name, whether the type list
 * exists and which grid columns show. The standalone picker searches as soon as its layout is
 * finished.
 */
#include "parties/personpicker.h"

#include "parties/personregisterform.h"
#include "parties/partyui.h"

#include "services/dictionaryitems.h"
#include "widgets/gbklimit.h"
#include "widgets/screenregistry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace bilu {

PersonPicker::PersonPicker(const Edition &edition, QWidget *parent)
    : PartyPicker(edition, QStringLiteral("人员管理(&M)"), parent)
{
    setObjectName(edition.isNetwork() ? QStringLiteral("TfrmRYCXS") : QStringLiteral("TfrmRYCXS_bd"));
    setWindowTitle(QStringLiteral("人员查询"));

    auto *inputs = new QWidget(searchGroup);
    auto *layout = new QGridLayout(inputs);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each box goes in row 0, with its caption in the given column and the box one to the right:
    // name uses columns 0–1, ID number 2–3, employer 4–5. Every term holds at most 8 characters.
    const auto edit = [&](const char *name, const QString &caption, int column) {
        auto *e = new QLineEdit(inputs);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(8);
        layout->addWidget(new QLabel(caption, inputs), 0, column);
        layout->addWidget(e, 0, column + 1);
        return e;
    };
    edtXM = edit("edtXM", QStringLiteral("姓名："), 0);
    edtSFZH = edit("edtSFZH", QStringLiteral("身份证号："), 2);
    edtGZDW = edit(edition.isNetwork() ? "edtGZDW" : "edtDW", QStringLiteral("工作单位："), 4);
    if (!edition.isNetwork()) {
        cmbRYLX = new QComboBox(inputs);
        cmbRYLX->setObjectName(QStringLiteral("cmbRYLX"));
        cmbRYLX->setEditable(true);
        // Typed text is searched with but never added to the list.
        cmbRYLX->setInsertPolicy(QComboBox::NoInsert);
        SetGbkMaxLength(cmbRYLX, 64);
        layout->addWidget(new QLabel(QStringLiteral("人员类型："), inputs), 1, 0);
        layout->addWidget(cmbRYLX, 1, 1);
        // "全部" comes first and is current, so the initial choice filters on no type.
        cmbRYLX->addItem(QStringLiteral("全部"));
        cmbRYLX->addItems(IniListItems(edition.listFile(), QStringLiteral("人员类型")));
        cmbRYLX->setCurrentIndex(0);
    }
    // Created before any search, since PartyPicker::search reads edttk.
    edttk = NewRowCountEdit(inputs);
    layout->addWidget(new QLabel(QStringLiteral("显示："), inputs), 1, 2);
    auto *count = new QHBoxLayout;
    count->addWidget(edttk);
    count->addWidget(new QLabel(QStringLiteral("条数据"), inputs));
    count->addStretch(1);
    layout->addLayout(count, 1, 3);
    finishLayout(inputs, QStringLiteral("注：双击要选择的人员。"));
    // Runs after finishLayout with the box's initial "10", so the standalone picker opens with the
    // 10 newest persons.
    if (!edition.isNetwork())
        search();
}

BoundSql PersonPicker::searchSql(int rowLimit) const
{
    PersonCriteria criteria;
    criteria.name = edtXM->text();
    criteria.idNumber = edtSFZH->text();
    criteria.employer = edtGZDW->text();
    // cmbRYLX is null in the network edition; the type then stays empty and adds no term.
    if (cmbRYLX)
        criteria.type = cmbRYLX->currentText();
    criteria.rowLimit = rowLimit;
    return PersonSearchSql(edition().dialect(), criteria);
}

QList<QueryColumn> PersonPicker::gridColumns() const
{
    // Both layouts end with id, listed without a caption and with width 0.
    if (edition().isNetwork())
        return {{QStringLiteral("RYBH"), QStringLiteral("编号"), 80},
                {QStringLiteral("THDX_SFZM"), QStringLiteral("身份证号"), 100},
                {QStringLiteral("THDX_XM"), QStringLiteral("姓名"), 140},
                {QStringLiteral("THDX_XB"), QStringLiteral("性别"), 60},
                {QStringLiteral("THDX_CSRQ"), QStringLiteral("出生日期"), 100},
                {QStringLiteral("THDX_LXFS"), QStringLiteral("联系方式"), 160},
                {QStringLiteral("id"), QString(), 0}};
    return {{QStringLiteral("RYBH"), QStringLiteral("编号"), 80},
            {QStringLiteral("THDX_SFZM"), QStringLiteral("身份证号"), 100},
            {QStringLiteral("THDX_XM"), QStringLiteral("姓名"), 140},
            {QStringLiteral("THDX_XB"), QStringLiteral("性别"), 60},
            {QStringLiteral("THDX_DW"), QStringLiteral("工作单位"), 160},
            {QStringLiteral("THDX_ZW"), QStringLiteral("职务"), 160},
            {QStringLiteral("THDX_LXFS"), QStringLiteral("联系方式"), 160},
            {QStringLiteral("RYLX"), QStringLiteral("人员类型"), 100},
            {QStringLiteral("id"), QString(), 0}};
}

void PersonPicker::openRegister()
{
    // Opens the register of the picker's own edition.
    ExecAndFree(new PersonRegisterForm(edition()));
}

} // namespace bilu
