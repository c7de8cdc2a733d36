/*
 * Builds the enterprise register form: an edit panel for the enterprise fields, and below it a
 * licence grid for the enterprise last clicked in the result grid. The constructor builds both
 * parts and passes the hidden number edit, the required name edit and the credit-code edit to
 * finishSetup. It then fills the five lists named in Lists and refreshes the result list. A click
 * in DBGrid sets m_licenceOwner and reloads that enterprise's licences. Each licence add, write or
 * delete goes to LicenceTable at once and is followed by LoadLicences. After an enterprise is
 * saved, afterSave remembers the values typed in the five lists.
 */
#include "parties/enterpriseregisterform.h"

#include "parties/licences.h"
#include "parties/partytables.h"
#include "parties/partyui.h"

#include "core/textutils.h"
#include "services/listmemory.h"
#include "services/messages.h"
#include "services/showmsg.h"
#include "widgets/combohelpers.h"
#include "widgets/gbklimit.h"
#include "widgets/nullabledate.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace bilu {
namespace {

// The add button's text also records the licence mode: btn_CFZXBG_QD1ZJClick and DBGridEh1DblClick
// compare it with Post to decide whether to write the edited row or start a new one.
const QString Add = QStringLiteral("+");
const QString Post = QStringLiteral("v");

// The five lists: network dictionary code, standalone section.
struct ListSource
{
    const char *column;
    const char *code;
    const char *section;
};
// The combos are found by the object name "cmb" + column. Each entry therefore needs a combo of
// that name built in buildPanel, because both the constructor and afterSave look it up and use it.
const ListSource Lists[] = {
    {"SSHY", "FB SSHY-2020", "所属行业"},   {"JJLX", "FB JJLX-2020", "资金类型"}, {"AQJB", "FB AQJB-2020", "安全级别"},
    {"QYFR_ZW", "FB FRZW-2020", "法人职务"}, {"AQGLJG", "FB AQJG-2020", "安全机构"},
};

// The columns of the result grid. The network edition leaves out JJLX, so its grid has one column
// fewer. The id column comes last, with no title and zero width.
QList<QueryColumn> registerColumns(const Edition &edition)
{
    QList<QueryColumn> columns = {{QStringLiteral("QYBH"), QStringLiteral("编号"), 80},
                                 {QStringLiteral("JGDM"), QStringLiteral("机构代码"), 120},
                                 {QStringLiteral("QYMC"), QStringLiteral("企业名称"), 180},
                                 {QStringLiteral("SSHY"), QStringLiteral("所属行业"), 100}};
    if (!edition.isNetwork())
        columns << QueryColumn{QStringLiteral("JJLX"), QStringLiteral("经济类型"), 60};
    columns << QueryColumn{QStringLiteral("AQJB"), QStringLiteral("安全级别"), 60}
            << QueryColumn{QStringLiteral("CLRQ"), QStringLiteral("成立日期"), 70}
            << QueryColumn{QStringLiteral("QYDZ"), QStringLiteral("企业地址"), 180}
            << QueryColumn{QStringLiteral("QYFR"), QStringLiteral("法人代表"), 60}
            << QueryColumn{QStringLiteral("QYFR_ZW"), QStringLiteral("职务"), 60}
            << QueryColumn{QStringLiteral("QYFR_LXDH"), QStringLiteral("联系电话"), 80}
            << QueryColumn{QStringLiteral("ZGRS"), QStringLiteral("职工人数"), 60}
            << QueryColumn{QStringLiteral("TSGZRS"), QStringLiteral("特殊工种"), 60}
            << QueryColumn{QStringLiteral("AQGLJG"), QStringLiteral("安全管理机构"), 100}
            << QueryColumn{QStringLiteral("AQGLJG_RS"), QStringLiteral("人数"), 60}
            << QueryColumn{QStringLiteral("AQGLJG_LXDH"), QStringLiteral("电话"), 80}
            << QueryColumn{QStringLiteral("AQJG_FZR"), QStringLiteral("安全负责人"), 80}
            << QueryColumn{QStringLiteral("AQJG_FZRDH"), QStringLiteral("手机"), 80}
            << QueryColumn{QStringLiteral("AQJG_FZRGZNX"), QStringLiteral("工作年限"), 80}
            << QueryColumn{QStringLiteral("id"), QString(), 0};
    return columns;
}

} // namespace

EnterpriseRegisterForm::EnterpriseRegisterForm(const Edition &edition, QWidget *parent)
    : RegisterForm(edition, Variant::NoFilter,
                   {EnterpriseTable(), registerColumns(edition), false, QStringLiteral("该信用代码企业已存在，请确认！")}, parent),
      m_licences(this)
{
    // The object name depends on the edition, so the network and standalone forms have different
    // names.
    setObjectName(edition.isNetwork() ? QStringLiteral("TfrmQYGL") : QStringLiteral("TfrmQYGL_bd"));
    setWindowTitle(QStringLiteral("企业管理"));
    resize(1080, 700);
    Panel1->setFixedWidth(430);
    auto *area = new QVBoxLayout(editArea);
    area->setContentsMargins(6, 6, 6, 6);
    area->addWidget(buildPanel());
    area->addWidget(buildLicences(), 1);
    // The name is the one required field, and its caption is "企业名称". The credit-code edit is
    // handed over separately from it.
    finishSetup(edtQYBH, {{edtQYMC, QStringLiteral("企业名称")}}, edtJGDM);
    connect(DBGrid, &QTableView::clicked, this, &EnterpriseRegisterForm::DBGridCellClick);

    // Each PanelList pairs a panel combo with its network dictionary code and its standalone
    // section, with an empty last field. FillPanelLists receives the edition along with all five.
    QList<PanelList> lists;
    for (const ListSource &l : Lists) {
        auto *combo = findChild<QComboBox *>(QStringLiteral("cmb") + QLatin1String(l.column));
        lists.append({combo, QLatin1String(l.code), QString::fromUtf8(l.section), QString()});
    }
    FillPanelLists(edition, lists);
    // The result list is loaded only after the combos are filled.
    RefreshList();
}

QWidget *EnterpriseRegisterForm::buildPanel()
{
    auto *panel = new QWidget(editArea);
    PanelGrid grid(panel, m_panel);
    grid.layout()->setContentsMargins(0, 0, 0, 0);
    edtQYMC = grid.edit("edtQYMC", QStringLiteral("企业名称"), QStringLiteral("QYMC"), 128, true);
    dtDJRQ = grid.date("dtDJRQ", QStringLiteral("登记日期"), QStringLiteral("DJRQ"));
    cmbSSHY = grid.list("cmbSSHY", QStringLiteral("所属行业"), QStringLiteral("SSHY"), 128);
    cmbJJLX = grid.list("cmbJJLX", QStringLiteral("资金类型"), QStringLiteral("JJLX"), 128);
    cmbAQJB = grid.list("cmbAQJB", QStringLiteral("安全标准"), QStringLiteral("AQJB"), 128);
    edtQYFR = grid.edit("edtQYFR", QStringLiteral("企业法人"), QStringLiteral("QYFR"), 150);
    edtQYFR->setToolTip(QStringLiteral("法定代表人"));
    cmbQYFR_ZW = grid.list("cmbQYFR_ZW", QStringLiteral("法人职务"), QStringLiteral("QYFR_ZW"), 128);
    edtQYFR_LXDH = grid.edit("edtQYFR_LXDH", QStringLiteral("法人电话"), QStringLiteral("QYFR_LXDH"), 26);
    dtCLRQ = grid.date("dtCLRQ", QStringLiteral("成立日期"), QStringLiteral("CLRQ"));
    edtJGDM = grid.edit("edtJGDM", QStringLiteral("信用代码"), QStringLiteral("JGDM"), 120, true);
    edtZGRS = grid.edit("edtZGRS", QStringLiteral("职工人数"), QStringLiteral("ZGRS"), 4);
    edtTSGZRS = grid.edit("edtTSGZRS", QStringLiteral("特殊工种"), QStringLiteral("TSGZRS"), 121);
    // The address takes a whole line.
    const int addressRow = grid.nextRow();
    edtQYDZ = grid.edit("edtQYDZ", QStringLiteral("企业地址"), QStringLiteral("QYDZ"), 120);
    // Spreads the address edit across columns 1 to 3 of the row where it was placed, so it takes
    // the full width.
    grid.layout()->addWidget(edtQYDZ, addressRow, 1, 1, 3);

    auto *safety = new QGroupBox(QStringLiteral("安全管理机构设置"), panel);
    // The safety group sits below the other fields and spans all four grid columns. Its fields are
    // built with an inner PanelGrid that shares m_panel.
    grid.layout()->addWidget(safety, grid.nextRow() + 1, 0, 1, 4);
    PanelGrid inner(safety, m_panel);
    cmbAQGLJG = inner.list("cmbAQGLJG", QStringLiteral("安全部门"), QStringLiteral("AQGLJG"), 128);
    // These four entries are added while the panel is built. The constructor's FillPanelLists call
    // runs later, and AQGLJG is also one of the five entries in Lists.
    cmbAQGLJG->addItems({QStringLiteral("有一名专职安全员"), QStringLiteral("有二名专职安全员"),
                         QStringLiteral("有一名兼职安全员"), QStringLiteral("有二名兼职安全员")});
    edtAQGLJG_RS = inner.edit("edtAQGLJG_RS", QStringLiteral("部门人数"), QStringLiteral("AQGLJG_RS"), 26);
    edtAQGLJG_LXDH = inner.edit("edtAQGLJG_LXDH", QStringLiteral("部门座机"), QStringLiteral("AQGLJG_LXDH"), 128);
    edtAQJG_FZR = inner.edit("edtAQJG_FZR", QStringLiteral("部门负责人"), QStringLiteral("AQJG_FZR"), 100);
    edtAQJG_FZRDH = inner.edit("edtAQJG_FZRDH", QStringLiteral("联系电话"), QStringLiteral("AQJG_FZRDH"), 26);
    edtAQJG_FZRGZNX = inner.edit("edtAQJG_FZRGZNX", QStringLiteral("工作年限"), QStringLiteral("AQJG_FZRGZNX"), 26);

    // The number edit is not part of the grid. It is created hidden and is the first argument to
    // finishSetup.
    edtQYBH = new QLineEdit(panel);
    edtQYBH->setObjectName(QStringLiteral("edtQYBH"));
    edtQYBH->hide();
    return panel;
}

QWidget *EnterpriseRegisterForm::buildLicences()
{
    auto *group = new QGroupBox(QStringLiteral("企业证照信息"), editArea);
    auto *layout = new QVBoxLayout(group);
    DBGridEh1 = new LicenceGrid(&m_licences, group);
    DBGridEh1->setToolTip(QStringLiteral("双击编辑数据"));
    btn_CFZXBG_QD1ZJ = new QPushButton(Add, group);
    btn_CFZXBG_QD1ZJ->setObjectName(QStringLiteral("btn_CFZXBG_QD1ZJ"));
    btn_CFZXBG_QD1SC = new QPushButton(QStringLiteral("-"), group);
    btn_CFZXBG_QD1SC->setObjectName(QStringLiteral("btn_CFZXBG_QD1SC"));
    btn_CFZXBG_QD1SC->setToolTip(QStringLiteral("删除当前数据"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {btn_CFZXBG_QD1ZJ, btn_CFZXBG_QD1SC}) {
        b->setFixedWidth(28);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    layout->addWidget(DBGridEh1, 1);
    // This runs only after both buttons exist, because setLicenceEditing sets their text, tooltip
    // and visibility. The grid starts out of edit mode, showing "+" and "-".
    setLicenceEditing(false);
    connect(btn_CFZXBG_QD1ZJ, &QPushButton::clicked, this, &EnterpriseRegisterForm::btn_CFZXBG_QD1ZJClick);
    connect(btn_CFZXBG_QD1SC, &QPushButton::clicked, this, &EnterpriseRegisterForm::btn_CFZXBG_QD1SCClick);
    connect(DBGridEh1, &QTableView::doubleClicked, this, &EnterpriseRegisterForm::DBGridEh1DblClick);
    return group;
}

void EnterpriseRegisterForm::clearFields()
{
    RegisterForm::clearFields();
    // A new enterprise has no licences yet: the grid shows none until one is clicked.
    setLicenceOwner(QString());
}

void EnterpriseRegisterForm::afterSave()
{
    // The network edition stores each value as a dictionary item under its code. The standalone
    // edition adds it as a new item under its section in the list file.
    const ListMemory how = edition().isNetwork() ? ListMemory::DictionaryItem : ListMemory::NewListItem;
    bool written = true;
    for (const ListSource &l : Lists) {
        const QComboBox *combo = findChild<QComboBox *>(QStringLiteral("cmb") + QLatin1String(l.column));
        const QString target = edition().isNetwork() ? QLatin1String(l.code) : QString::fromUtf8(l.section);
        // RememberListValue is on the left of && so that it is still called for every list after
        // an earlier one fails. The flag ends up false if any write failed.
        written = RememberListValue(how, target, TypedValueOf(combo, TrimBlanks(combo->currentText())), QStringLiteral("01"))
                  && written;
    }
    // The enterprise is stored; a list file that cannot be written is only reported.
    if (!written)
        ShowMsg(26, QStringLiteral("无法写入文件%1").arg(edition().listFile()), 0, this);
}

// ----- Licences ---------------------------------------------------------------------------

void EnterpriseRegisterForm::DBGridCellClick(const QModelIndex &index)
{
    // An invalid click, or a click on an empty list, clears the licence grid instead of keeping
    // the previous enterprise's licences.
    if (!index.isValid() || list()->rowCount() == 0) {
        setLicenceOwner(QString());
        return;
    }
    const QVariant number = list()->value(index.row(), QStringLiteral("QYBH"));
    // A row whose QYBH is null leaves the current owner and its licences as they were.
    if (!number.isNull())
        setLicenceOwner(number.toString());
}

void EnterpriseRegisterForm::setLicenceOwner(const QString &number)
{
    // Every licence command reads the owner from m_licenceOwner. A number that is empty or all
    // blanks counts as no owner, and the model is cleared instead of loaded.
    m_licenceOwner = number;
    // Another enterprise's licences: a row being edited is dropped.
    setLicenceEditing(false);
    if (TrimBlanks(number).isEmpty())
        m_licences.clear();
    else
        LoadLicences();
}

void EnterpriseRegisterForm::LoadLicences()
{
    // The licences are loaded with the trimmed owner number as the only parameter of the list
    // query.
    try {
        m_licences.load(edition().connection(), LicenceTable::listSql(), {TrimBlanks(m_licenceOwner)});
    } catch (const Error &e) {
        // If the load fails, the message is shown and the form is closed once idle. The return
        // skips showColumns.
        ShowMsg(26, e.message(), 0, this);
        CloseWhenIdle(this);
        return;
    }
    DBGridEh1->showColumns();
}

void EnterpriseRegisterForm::setLicenceEditing(bool editing)
{
    if (!editing)
        m_licences.endEdit();
    btn_CFZXBG_QD1ZJ->setText(editing ? Post : Add);
    btn_CFZXBG_QD1ZJ->setToolTip(editing ? QStringLiteral("保存数据") : QStringLiteral("添加数据"));
    btn_CFZXBG_QD1SC->setVisible(!editing);
}

bool EnterpriseRegisterForm::postLicence()
{
    // Any cell still being typed in is committed first, so that editedValues includes it.
    DBGridEh1->commitOpenEditor();
    const int row = m_licences.editingRow();
    try {
        // The row's id and the trimmed owner are passed together with the six edited columns.
        LicenceTable(edition().connection()).change(m_licences.idAt(row), TrimBlanks(m_licenceOwner),
                                                    m_licences.editedValues());
    } catch (const Error &e) {
        ShowMsg(26, e.message(), 0, this);
        // If the write fails, the editing state is kept, so the typed values stay in the model and
        // pressing "v" again retries the write.
        return false;
    }
    // Editing ends before the reload, so the reloaded rows show the stored values.
    setLicenceEditing(false);
    LoadLicences();
    return true;
}

void EnterpriseRegisterForm::btn_CFZXBG_QD1ZJClick()
{
    const QString owner = TrimBlanks(m_licenceOwner);
    // Adding, and writing in "v" mode, both require a clicked enterprise.
    if (owner.isEmpty()) {
        ShowNotice(QStringLiteral("请选择企业记录"), MsgIcon::Stop, this);
        return;
    }
    if (btn_CFZXBG_QD1ZJ->text() == Post) {
        postLicence();
        return;
    }
    qlonglong id = 0;
    try {
        // The new row is stored at once, empty; its cells are written by "v".
        id = LicenceTable(edition().connection()).append(owner);
    } catch (const Error &e) {
        ShowMsg(26, e.message(), 0, this);
        return;
    }
    LoadLicences();
    // The row is found by id because its position after the reload is not known. If no row has
    // that id, nothing is opened for editing.
    for (int row = 0; row < m_licences.rowCount(); ++row) {
        if (m_licences.idAt(row) == id) {
            m_licences.beginEdit(row);
            setLicenceEditing(true);
            DBGridEh1->editRow(row);
            return;
        }
    }
}

void EnterpriseRegisterForm::DBGridEh1DblClick()
{
    // With no licences there is nothing to edit, and in "v" mode nothing to write either, since
    // this check comes first.
    if (m_licences.rowCount() == 0) {
        ShowNotice(QStringLiteral("请选择记录"), MsgIcon::Stop, this);
        return;
    }
    if (btn_CFZXBG_QD1ZJ->text() == Post) {
        postLicence();
        return;
    }
    // With no current cell, the first row is edited.
    const int row = DBGridEh1->currentIndex().isValid() ? DBGridEh1->currentIndex().row() : 0;
    m_licences.beginEdit(row);
    setLicenceEditing(true);
    DBGridEh1->editRow(row);
}

void EnterpriseRegisterForm::btn_CFZXBG_QD1SCClick()
{
    if (m_licences.rowCount() == 0) {
        ShowNotice(QStringLiteral("请选择企业证照记录"), MsgIcon::Stop, this);
        return;
    }
    if (!ConfirmOkCancel(QStringLiteral("确定要删除吗?"), this) || m_licences.rowCount() == 0)
        return;
    // The current row is used, or the first row if there is none. Its id and the owner are both
    // passed to remove.
    const int row = DBGridEh1->currentIndex().isValid() ? DBGridEh1->currentIndex().row() : 0;
    try {
        LicenceTable(edition().connection()).remove(m_licences.idAt(row), TrimBlanks(m_licenceOwner));
    } catch (const Error &e) {
        ShowMsg(26, e.message(), 0, this);
        return;
    }
    LoadLicences();
}

} // namespace bilu
