/*
 * Sets up the person register over RYXX on RegisterForm. The constructor passes the table
 * description, four grid columns and the duplicate-ID message, then builds the panel, calls
 * finishSetup, fills the code lists and loads the list, in that order. buildPanel places every
 * input and its caption through PanelGrid, which also ties each input to its RYXX column in
 * m_panel. The hidden edtRYBH stays outside the panel and only carries the shown row's number.
 */
#include "parties/personregisterform.h"

#include "parties/partytables.h"
#include "parties/partyui.h"

#include "widgets/combohelpers.h"
#include "widgets/gbklimit.h"
#include "widgets/nullabledate.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace bilu {

PersonRegisterForm::PersonRegisterForm(const Edition &edition, QWidget *parent)
    : RegisterForm(edition, edition.isNetwork() ? Variant::NoFilter : Variant::Standard,
                   {PersonTable(),
                    {{QStringLiteral("RYBH"), QStringLiteral("编号"), 60},
                     {QStringLiteral("THDX_XM"), QStringLiteral("姓名"), 80},
                     {QStringLiteral("THDX_XB"), QStringLiteral("性别"), 80},
                     {QStringLiteral("THDX_SFZM"), QStringLiteral("身份证号"), 80}},
                    true,
                    QStringLiteral("该身份证号人员已存在，请确认！")},
                   parent)
{
    // The network edition has the NoFilter variant and object name TfrmJCDXGL; the standalone one
    // has Standard and TfrmJCDXGL_bd.
    setObjectName(edition.isNetwork() ? QStringLiteral("TfrmJCDXGL") : QStringLiteral("TfrmJCDXGL_bd"));
    setWindowTitle(QStringLiteral("人员管理"));
    resize(width() + 330, height() + 40);
    // The panel must exist first: finishSetup reads m_panel's inputs and takes edtRYBH, edtXM and
    // edtSFZH, which stay null until buildPanel runs.
    buildPanel();
    // Name and ID number are the only required inputs; the ID number box takes the focus when its
    // number is already in use.
    finishSetup(edtRYBH, {{edtXM, QStringLiteral("姓名")}, {edtSFZH, QStringLiteral("身份证号")}}, edtSFZH);

    const QString zhongguo = QStringLiteral("中国");
    FillPanelLists(edition, {
                                {cmbRYLX, QStringLiteral("FB RYLX-2020"), QStringLiteral("人员类型"), QStringLiteral("当事人")},
                                {cmbXL, QStringLiteral("GB/T 4658-2006"), QStringLiteral("学历代码"), QStringLiteral("专科")},
                                {cmbXB, QStringLiteral("GB/T 2261.1-2003"), QStringLiteral("性别代码"), QStringLiteral("男")},
                                {cmbMZ, QStringLiteral("GB/T 3304-1991"), QStringLiteral("民族代码"), QStringLiteral("汉族")},
                                {cmbZZMM, QStringLiteral("GB/T 4762-1984"), QStringLiteral("政治面貌代码"), QStringLiteral("中共党员")},
                                {cmbHYZK, QStringLiteral("GB/T 2261.2-2003"), QStringLiteral("婚姻状况代码"), QString()},
                                {cmbJKZK, QStringLiteral("GB/T 2261.3-2003"), QStringLiteral("健康状况代码"), QString()},
                                {cmbZJLB, QStringLiteral("FB ZJLX-2020"), QStringLiteral("证件种类"), QString()},
                                {cmbGJ, QStringLiteral("GB/T 2659-2000"), QStringLiteral("国籍代码"), zhongguo},
                            });
    // Chosen by text, so the choice holds wherever 中国 sits in the filled list.
    SelectComboByText(cmbGJ, zhongguo);
    // Runs last, because finishSetup is what attaches the model.
    RefreshList();
}

void PersonRegisterForm::buildPanel()
{
    PanelGrid grid(editArea, m_panel);
    grid.layout()->setContentsMargins(8, 8, 8, 8);
    cmbRYLX = grid.list("cmbRYLX", QStringLiteral("人员类型"), QStringLiteral("RYLX"), 64);
    edtXM = grid.edit("edtXM", QStringLiteral("姓名"), QStringLiteral("thdx_xm"), 16, true);
    edtCYM = grid.edit("edtCYM", QStringLiteral("曾用名"), QStringLiteral("thdx_cym"), 16);
    // cmbXB is made by hand with three fixed items and is not editable, so it is registered with
    // m_panel below instead of through grid.list.
    cmbXB = new QComboBox(editArea); // chosen from, never typed into
    cmbXB->setObjectName(QStringLiteral("cmbXB"));
    cmbXB->addItems({QStringLiteral("男"), QStringLiteral("女"), QStringLiteral("其他")});
    grid.place(QStringLiteral("性别"), cmbXB, true);
    m_panel.addList(QStringLiteral("thdx_xb"), cmbXB);
    dtCSRQ = grid.date("dtCSRQ", QStringLiteral("出生日期"), QStringLiteral("thdx_csrq"));
    edtNL = grid.edit("edtNL", QStringLiteral("年龄"), QStringLiteral("thdx_nl"), 4, true);
    cmbXL = grid.list("cmbXL", QStringLiteral("文化程度"), QStringLiteral("thdx_xl"), 10);
    cmbMZ = grid.list("cmbMZ", QStringLiteral("民族"), QStringLiteral("thdx_mz"), 16);
    cmbZZMM = grid.list("cmbZZMM", QStringLiteral("政治面貌"), QStringLiteral("thdx_zzmm"), 16);
    edtJG = grid.edit("edtJG", QStringLiteral("籍贯"), QStringLiteral("thdx_jg"), 16);
    cmbGJ = grid.list("cmbGJ", QStringLiteral("国籍"), QStringLiteral("thdx_gj"), 16);
    cmbHYZK = grid.list("cmbHYZK", QStringLiteral("婚姻状况"), QStringLiteral("thdx_HYZK"), 16);
    cmbJKZK = grid.list("cmbJKZK", QStringLiteral("健康状况"), QStringLiteral("thdx_JKZK"), 16);
    edtSFZH = grid.edit("edtSFZH", QStringLiteral("证件号码"), QStringLiteral("thdx_sfzm"), 26, true);
    cmbZJLB = grid.list("cmbZJLB", QStringLiteral("证件种类"), QStringLiteral("thdx_ZJLB"), 16);
    mDW = grid.edit("mDW", QStringLiteral("工作单位"), QStringLiteral("thdx_dw"), 16, true);
    // A pasted post, address or telephone keeps no line break.
    mZW = grid.edit("mZW", QStringLiteral("职务"), QStringLiteral("thdx_zw"), 121, true, true);
    mHJDZ = grid.edit("mHJDZ", QStringLiteral("户籍地址"), QStringLiteral("thdx_HJDZ"), 121, false, true);
    mJTZZ = grid.edit("mJTZZ", QStringLiteral("居住地址"), QStringLiteral("thdx_jtzz"), 121, true, true);
    mLXFS = grid.edit("mLXFS", QStringLiteral("联系电话"), QStringLiteral("thdx_lxfs"), 121, true, true);
    edtYB = grid.edit("edtYB", QStringLiteral("邮政编码"), QStringLiteral("thdx_YB"), 121);
    // One empty row is left after the last field, and the note spans all 4 grid columns. The
    // stretch on the row below keeps the fields at the top.
    const int noteRow = grid.nextRow() + 1;
    grid.layout()->addWidget(FieldLabel(QStringLiteral("注：红色部分内容为重要内容，请填写完整。"), editArea, true), noteRow, 0, 1, 4);
    grid.layout()->setRowStretch(noteRow + 1, 1);
    // Never placed in the grid nor added to m_panel, so its text is not among the saved values;
    // RegisterForm reads it to change or delete the shown row.
    edtRYBH = new QLineEdit(editArea);
    edtRYBH->setObjectName(QStringLiteral("edtRYBH"));
    edtRYBH->hide();
}

} // namespace bilu
