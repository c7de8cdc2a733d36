/*
 * Implements the department management screen on the base list form. The constructor builds the
 * search bar and edit area and runs the first search. btnSearchClick fetches departments by name
 * part and row limit and hands them to showRows keyed on BMBH, and fillFields copies the current
 * record into the fields. saveRecord and deleteRecord send the fields to Departments and turn its
 * DepartmentWrite results into refusals. m_shownNumber holds the number of the record shown, so an
 * update targets that row, and keepRow after a successful save brings it back as current.
 */
#include "admin/departmentmanagement.h"

#include "admin/adminui.h"
#include "admin/departmentpicker.h"
#include "admin/departments.h"
#include "admin/searchbar.h"

#include "platform/db/sql.h"
#include "services/edition.h"
#include "services/showmsg.h"
#include "widgets/controllook.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace bilu {
namespace {

// Each use builds a new Departments on the network edition's connection.
Departments departments()
{
    return Departments(Edition::network().connection());
}

} // namespace

DepartmentManagementForm::DepartmentManagementForm(QWidget *parent) : AdminListForm(Variant::Standard, parent)
{
    setWindowTitle(QStringLiteral("部门管理"));
    setObjectName(QStringLiteral("frmBMGL"));
    resize(1217, 540);
    Panel1->setFixedWidth(640);

    AdminSearchBar::Options options;
    options.nameLabel = QStringLiteral("部门名称：");
    options.limitLabel = QStringLiteral("只显示前：");
    options.initialLimit = QStringLiteral("30");
    addSearchBar(options, Panel3);
    buildFields();
    // Runs after buildFields, so the fields exist when the first rows are shown.
    btnSearchClick();
}

void DepartmentManagementForm::buildFields()
{
    auto *outer = new QVBoxLayout(editArea);
    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    // Each line edit gets its object name, length limit and tooltip; with the default empty hint
    // it shows no tooltip.
    const auto edit = [this](const char *name, int maxLength, const QString &hint = QString()) {
        auto *e = new QLineEdit(editArea);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(maxLength);
        e->setToolTip(hint);
        return e;
    };

    edtSJBMBH = edit("edtSJBMBH", 20);
    btnBM = new QPushButton(QStringLiteral(">>>"), editArea);
    btnBM->setObjectName(QStringLiteral("btnBM"));
    connect(btnBM, &QPushButton::clicked, this, &DepartmentManagementForm::btnBMClick);
    addFieldRow(grid, QStringLiteral("上 级 部 门 编 号："), edtSJBMBH, btnBM);
    edtSJBMMC = edit("edtSJBMMC", 100);
    addFieldRow(grid, QStringLiteral("上 级 单 位 (部门)："), edtSJBMMC);
    edtSJBMMC1 = edit("edtSJBMMC1", 100);
    // The empty label leaves column 0 blank, so the second superior name sits under the first.
    addFieldRow(grid, QString(), edtSJBMMC1);
    // The superior comes from the picker only.
    for (QLineEdit *superior : {edtSJBMBH, edtSJBMMC, edtSJBMMC1})
        DisableEditControl(superior);
    edtBMBH = edit("edtBMBH", 20);
    addFieldRow(grid, QStringLiteral("单 位 (部门) 编号："), edtBMBH);
    edtDWMC = edit("edtDWMC", 100, QStringLiteral("通常输入纪委名称"));
    addFieldRow(grid, QStringLiteral("单 位(部 门)名 称："), edtDWMC);
    edtDWMC1 = edit("edtDWMC1", 100, QStringLiteral("通常输入监察委名称"));
    addFieldRow(grid, QStringLiteral("单 位 (部门)名称1："), edtDWMC1);
    // The doubled backslash puts one literal backslash into the text.
    edtXWDD = edit("edtXWDD", 200, QStringLiteral("常用谈话(询\\讯问) 地点"));
    addFieldRow(grid, QStringLiteral("谈话(询\\讯问) 地点："), edtXWDD);
    auto *heading = new QWidget(editArea);
    auto *headingLayout = new QHBoxLayout(heading);
    headingLayout->setContentsMargins(0, 0, 0, 0);
    rad1 = new QRadioButton(QStringLiteral("上级单位名称"), heading);
    rad1->setObjectName(QStringLiteral("rad1"));
    rad2 = new QRadioButton(QStringLiteral("本单位名称"), heading);
    rad2->setObjectName(QStringLiteral("rad2"));
    rad2->setChecked(true);
    headingLayout->addWidget(rad1);
    headingLayout->addWidget(rad2);
    headingLayout->addStretch();
    addFieldRow(grid, QStringLiteral("文书抬头单位名称："), heading);
    chkActive = new QCheckBox(editArea);
    chkActive->setObjectName(QStringLiteral("chkActive"));
    addFieldRow(grid, QStringLiteral("是      否      有    效："), chkActive);
    edtXZQH = edit("edtXZQH", 20);
    // edtXZQH is never put in the grid; it only carries XZQH from the loaded record into the saved
    // Department.
    edtXZQH->hide();
    for (const QString &line : {QStringLiteral("注：部门编号通常是以纪委监委所在辖区行政区号为表示，"),
                                QStringLiteral("如是纪委、监委内设部门科室，部门编号以单位部门编"),
                                QStringLiteral("号为前缀再从001开始编写。")})
        outer->addWidget(new QLabel(line, editArea));
    outer->addStretch();

    // Only these four go to addEditField; the number, the radio buttons and >>> get their state in
    // editStateChanged, and the superior fields stay disabled.
    for (QWidget *field : {static_cast<QWidget *>(edtDWMC), static_cast<QWidget *>(edtDWMC1),
                           static_cast<QWidget *>(edtXWDD), static_cast<QWidget *>(chkActive)})
        addEditField(field);
    // Called once here so the controls start out matching the current EditState.
    editStateChanged();
}

void DepartmentManagementForm::btnSearchClick()
{
    QList<QSqlRecord> rows;
    try {
        // A failed search shows message 26 and closes the form instead of leaving an empty list.
        rows = departments().search(searchBar->namePart(), searchBar->rowLimit());
    } catch (const Error &e) {
        ShowErrorAndClose(this, e);
        return;
    }
    // Only the last column, active, is centred; BMBH is the field showRows uses to find the kept
    // row again.
    showRows(std::move(rows),
             {{QStringLiteral("单位(部门)编号"), QStringLiteral("BMBH")},
              {QStringLiteral("单位(部门)名称"), QStringLiteral("DWMC")},
              {QStringLiteral("单位(部门)名称1"), QStringLiteral("DWMC1")},
              {QStringLiteral("上级单位(部门)"), QStringLiteral("SJBMMC")},
              {QStringLiteral("是否有效"), QStringLiteral("active"), true}},
             QStringLiteral("BMBH"));
}

void DepartmentManagementForm::fillFields(const QModelIndex &index)
{
    const QSqlRecord &r = rowAt(index.row());
    // Every text is trimmed; SFYX and WSDW are read as integers instead.
    const auto text = [&r](const char *column) { return fieldText(r, QString::fromLatin1(column)).trimmed(); };
    m_shownNumber = text("BMBH");
    edtBMBH->setText(m_shownNumber);
    edtDWMC->setText(text("DWMC"));
    edtDWMC1->setText(text("DWMC1"));
    edtSJBMBH->setText(text("SJBMBH"));
    edtSJBMMC->setText(text("SJBMMC"));
    edtSJBMMC1->setText(text("SJBMMC1"));
    edtXWDD->setText(text("XWDD"));
    edtXZQH->setText(text("XZQH"));
    chkActive->setChecked(r.value(QStringLiteral("SFYX")).toInt() == 1);
    (r.value(QStringLiteral("WSDW")).toInt() == 1 ? rad1 : rad2)->setChecked(true);
}

void DepartmentManagementForm::clearFields()
{
    // A new department starts without the superior of the one shown before.
    m_shownNumber.clear();
    for (QLineEdit *field : {edtBMBH, edtDWMC, edtDWMC1, edtXWDD, edtXZQH, edtSJBMBH, edtSJBMMC, edtSJBMMC1})
        field->clear();
    // A new department starts out valid; in any other state the box is cleared.
    chkActive->setChecked(EditState == EditInsert);
}

void DepartmentManagementForm::editStateChanged()
{
    const bool inserting = EditState == EditInsert;
    // editing is true in both insert and edit state; the radio buttons and >>> work only then.
    const bool editing = inserting || EditState == EditEdit;
    // The number is the key: typed once, when the department is made.
    applyKeyLook(edtBMBH);
    for (QWidget *w : {static_cast<QWidget *>(rad1), static_cast<QWidget *>(rad2), static_cast<QWidget *>(btnBM)})
        w->setEnabled(editing);
    // Insert puts the focus on the number, edit on the name; in other states the focus stays where
    // it is.
    if (inserting)
        edtBMBH->setFocus();
    else if (editing)
        edtDWMC->setFocus();
}

bool DepartmentManagementForm::saveRecord(bool inserting)
{
    if (!RequireText(edtBMBH, QStringLiteral("单位(部门)编号")) || !RequireText(edtDWMC, QStringLiteral("单位(部门)名称")))
        return false;
    Department d;
    // On update the number comes from m_shownNumber, not from the field, so the shown row's key is
    // kept whatever the field holds.
    d.number = inserting ? LineText(edtBMBH).trimmed() : m_shownNumber;
    d.name = LineText(edtDWMC).trimmed();
    d.name1 = LineText(edtDWMC1).trimmed();
    d.superiorNo = LineText(edtSJBMBH).trimmed();
    d.superiorName = LineText(edtSJBMMC).trimmed();
    d.superiorName1 = LineText(edtSJBMMC1).trimmed();
    d.place = LineText(edtXWDD).trimmed();
    d.division = LineText(edtXZQH).trimmed();
    // A checked rad1 means documents are headed with the superior's names.
    d.headWithSuperior = rad1->isChecked();
    d.valid = chkActive->isChecked();

    DepartmentWrite result;
    try {
        // Exceptions become message 26; every other outcome comes back as a DepartmentWrite value
        // handled below.
        result = inserting ? departments().insert(d) : departments().update(d);
    } catch (const Error &e) {
        ShowMsg(26, e.message());
        return false;
    }
    switch (result) {
    case DepartmentWrite::Done:
        // keepRow makes the next showRows select this number again.
        keepRow(d.number);
        return true;
    case DepartmentWrite::DuplicateNumber:
        ShowRefusal(QStringLiteral("部门编号重复，请重新输入!"));
        edtBMBH->setFocus();
        return false;
    case DepartmentWrite::Cycle:
        ShowRefusal(QStringLiteral("上级部门不能是本部门或其下级部门，请重新选择!"));
        btnBM->setFocus();
        return false;
    // Every other result is reported as the department no longer existing.
    default:
        ShowRefusal(QStringLiteral("编号为%1的部门已不存在!").arg(d.number));
        return false;
    }
}

bool DepartmentManagementForm::deleteRecord(const QModelIndex &)
{
    // Uses the number in the field, not the index; an empty number or a cancel ends without a
    // message.
    const QString number = edtBMBH->text().trimmed();
    if (number.isEmpty() || !ConfirmOkCancel(QStringLiteral("真的要删除吗？"), this))
        return false;
    DepartmentWrite result;
    try {
        result = departments().remove(number);
    } catch (const Error &e) {
        ShowMsg(26, e.message());
        return false;
    }
    // HasUsers and HasChildren refuse the delete; every other result counts as deleted.
    if (result == DepartmentWrite::HasUsers) {
        ShowRefusal(QStringLiteral("该部门已被使用,不能删除!"));
        return false;
    }
    if (result == DepartmentWrite::HasChildren) {
        ShowRefusal(QStringLiteral("该部门有下级部门,不能删除!"));
        return false;
    }
    return true;
}

void DepartmentManagementForm::btnBMClick()
{
    // A closed picker leaves all three superior fields as they were.
    if (const auto picked = PickDepartment(this)) {
        edtSJBMMC->setText(picked->name);
        edtSJBMMC1->setText(picked->name1);
        edtSJBMBH->setText(picked->number);
    }
}

} // namespace bilu
