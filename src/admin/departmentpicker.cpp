/*
 * Implements the department picker dialog and its entry point. The constructor fills the tree from
 * the network connection's department tree, and btnSaveClick stores the current item's number and
 * names, then accepts. PickDepartment uses the replaceable runner when one is set, else shows the
 * dialog modally and returns what it picked.
 */
#include "admin/departmentpicker.h"

#include "admin/adminui.h"
#include "admin/departmenttree.h"
#include "admin/orgtree.h"

#include "platform/db/sql.h"
#include "services/edition.h"
#include "services/showmsg.h"

#include <QPushButton>
#include <QTreeWidget>

namespace bilu {
namespace {

DepartmentPickerRunner &runner()
{
    // A function-local static: built on first use and shared by every call.
    static DepartmentPickerRunner r;
    return r;
}

} // namespace

DepartmentPicker::DepartmentPicker(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("部门选择"));
    setObjectName(QStringLiteral("frmBMGL_CX"));
    resize(259, 400);
    TreeView1 = BuildPickerBody(this, btnSave, btnCancel);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    connect(btnSave, &QPushButton::clicked, this, &DepartmentPicker::btnSaveClick);
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, &DepartmentPicker::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    try {
        FillOrganisationTree(TreeView1, LoadDepartmentTree(Edition::network().connection(), false), false);
        TreeView1->expandAll();
        m_loaded = true;
    } catch (const DbError &e) {
        ShowMsg(26, e.message());
        // Queued, so the reject lands once the event loop runs; PickDepartment returns at once
        // when loaded is false.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
}

void DepartmentPicker::btnSaveClick()
{
    const QTreeWidgetItem *item = TreeView1->currentItem();
    // An item without a number is ignored and the dialog stays open.
    if (!item || orgItemNumber(item).isEmpty())
        return;
    m_picked = PickedDepartment{orgItemNumber(item), orgItemName(item), orgItemName1(item)};
    accept();
}

std::optional<PickedDepartment> PickDepartment(QWidget *owner)
{
    // A non-empty runner replaces the dialog entirely.
    if (runner())
        return runner()(owner);
    DepartmentPicker picker(owner);
    if (!picker.loaded())
        return std::nullopt;
    picker.exec();
    return picker.picked();
}

void setDepartmentPickerRunner(DepartmentPickerRunner r)
{
    runner() = std::move(r);
}

} // namespace bilu
