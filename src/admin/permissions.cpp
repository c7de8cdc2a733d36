/*
 * Runs the user-rights window: a tree of departments and users without check boxes on the left,
 * and on the right a checkable tree of grantable menu items under a single top item, with the tick
 * rules installed. Choosing a user loads his granted codes into the right tree with signals
 * blocked; 保存 gathers the ticked codes and stores them, and 取消 reloads the stored ones. Every
 * database call gets its connection through the network edition, and a failed load reports the
 * error through ShowMsg.
 */
#include "admin/permissions.h"

#include "admin/departmenttree.h"
#include "admin/orgtree.h"
#include "admin/userrights.h"

#include "platform/db/sql.h"
#include "services/edition.h"
#include "services/showmsg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace bilu {
namespace {

// Holds the menu code on each child of the rights tree; the top item has none.
constexpr int CodeRole = Qt::UserRole;

QSqlDatabase server()
{
    return Edition::network().connection();
}

} // namespace

PermissionsForm::PermissionsForm(QWidget *parent) : TSkinFormmin(parent)
{
    setWindowTitle(QStringLiteral("用户权限管理 "));
    setObjectName(QStringLiteral("frmQXGL"));
    LoadSkinImage(QStringLiteral("BkImage18_jpg"), QStringLiteral("Skin"), 255, 250, 718, 576);
    ShowCaptionIcon(true);
    AddSystemButtons(false, false, true);
    resize(626, 455);

    tvUser = new QTreeWidget(this);
    tvUser->setObjectName(QStringLiteral("tvUser"));
    tvUser->setHeaderHidden(true);
    sb_up = new QToolButton(this);
    sb_up->setObjectName(QStringLiteral("sb_up"));
    sb_up->setArrowType(Qt::UpArrow);
    sb_up->setToolTip(QStringLiteral("全部收起"));
    sb_Down = new QToolButton(this);
    sb_Down->setObjectName(QStringLiteral("sb_Down"));
    sb_Down->setArrowType(Qt::DownArrow);
    sb_Down->setToolTip(QStringLiteral("全部展开"));
    L_oper = new QLabel(this);
    L_oper->setObjectName(QStringLiteral("L_oper"));
    L_oper->setStyleSheet(QStringLiteral("color: blue;"));
    tvUserPri = new QTreeWidget(this);
    tvUserPri->setObjectName(QStringLiteral("tvUserPri"));
    tvUserPri->setHeaderHidden(true);
    tvUserPri->setContextMenuPolicy(Qt::CustomContextMenu);
    btnLogin = new QPushButton(QStringLiteral("保存(&S)"), this);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    FlatButton1 = new QPushButton(QStringLiteral("取消(&C)"), this);
    FlatButton1->setObjectName(QStringLiteral("FlatButton1"));
    FlatButton2 = new QPushButton(QStringLiteral("退出(&Q)"), this);
    FlatButton2->setObjectName(QStringLiteral("FlatButton2"));

    auto *left = new QVBoxLayout;
    auto *leftBar = new QHBoxLayout;
    leftBar->addWidget(new QLabel(QStringLiteral("用户列表："), this));
    leftBar->addStretch();
    leftBar->addWidget(sb_up);
    leftBar->addWidget(sb_Down);
    left->addLayout(leftBar);
    left->addWidget(tvUser);
    auto *right = new QVBoxLayout;
    auto *rightBar = new QHBoxLayout;
    rightBar->addWidget(new QLabel(QStringLiteral("用户："), this));
    rightBar->addWidget(L_oper, 1);
    right->addLayout(rightBar);
    right->addWidget(tvUserPri);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnLogin);
    buttons->addWidget(FlatButton1);
    buttons->addWidget(FlatButton2);
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);

    connect(sb_up, &QToolButton::clicked, tvUser, &QTreeWidget::collapseAll);
    connect(sb_Down, &QToolButton::clicked, tvUser, &QTreeWidget::expandAll);
    connect(tvUser, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) { tvUserChange(node); });
    // A right click toggles the item under the cursor open or closed instead of showing a menu.
    connect(tvUserPri, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (QTreeWidgetItem *item = tvUserPri->itemAt(pos))
            item->setExpanded(!item->isExpanded());
    });
    connect(btnLogin, &QPushButton::clicked, this, &PermissionsForm::Button1Click);
    connect(FlatButton1, &QPushButton::clicked, this, &PermissionsForm::btnCancelClick);
    connect(FlatButton2, &QPushButton::clicked, this, &QWidget::close);
    // With the rules, ticking the top item ticks every menu item, and unticking any item unticks
    // the top.
    InstallTickRules(tvUserPri);

    try {
        FillOrganisationTree(tvUser, LoadDepartmentTree(server(), true), false);
        tvUser->expandAll();
    } catch (const Error &e) {
        ShowMsg(26, e.message());
        // The constructor has not returned yet, so the close is queued for the event loop; the
        // return also skips loading the menu tree.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    LoadMenuTree();
}

void PermissionsForm::LoadMenuTree()
{
    QList<MenuItem> items;
    try {
        items = GrantableMenuItems(server());
    } catch (const Error &e) {
        ShowMsg(26, e.message());
        return;
    }
    // A failed or empty load leaves the rights tree as it was.
    if (items.isEmpty())
        return;
    // Blocked signals keep the tick rules and other itemChanged slots out while the tree is
    // rebuilt.
    const QSignalBlocker quiet(tvUserPri);
    tvUserPri->clear();
    auto *top = new QTreeWidgetItem(QStringList{QStringLiteral("用户权限信息")});
    top->setFlags(top->flags() | Qt::ItemIsUserCheckable);
    top->setCheckState(0, Qt::Unchecked);
    tvUserPri->addTopLevelItem(top);
    for (const MenuItem &item : std::as_const(items)) {
        auto *node = new QTreeWidgetItem(QStringList{item.code + QLatin1Char('\\') + item.name});
        // The code goes in CodeRole, so saving and loading match items by code, not by their
        // code\name text.
        node->setData(0, CodeRole, item.code);
        node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
        node->setCheckState(0, Qt::Unchecked);
        top->addChild(node);
    }
    tvUserPri->expandAll();
}

void PermissionsForm::tvUserChange(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // Rights belong to users: a department with people or units below takes none.
    if (node->childCount() > 0) {
        tvUserPri->setEnabled(false);
        L_oper->setText(node->text(0) + QStringLiteral("[不可设置]"));
    } else {
        // A department without children also reaches here; ShowUserRights then leaves the ticks
        // untouched, and Button1Click refuses to save for it.
        ShowUserRights(node);
        tvUserPri->setEnabled(true);
        L_oper->setText(node->text(0));
    }
    L_oper->setToolTip(L_oper->text());
}

void PermissionsForm::ShowUserRights(const QTreeWidgetItem *node)
{
    tvUserPri->expandAll();
    if (!node || orgItemKind(node) != OrgItem::User)
        return;
    // Unticking and ticking happen with signals blocked, so no rule runs and the top item has to
    // be ticked by hand below.
    const QSignalBlocker quiet(tvUserPri);
    // Everything is unticked first so the previous user's grants do not remain; if loading then
    // fails, the tree stays all unticked.
    for (QTreeWidgetItemIterator it(tvUserPri); *it; ++it)
        (*it)->setCheckState(0, Qt::Unchecked);
    QStringList granted;
    try {
        granted = GrantedMenuItems(server(), orgItemNumber(node));
    } catch (const Error &e) {
        ShowMsg(26, e.message());
        return;
    }
    for (QTreeWidgetItemIterator it(tvUserPri); *it; ++it) {
        QTreeWidgetItem *item = *it;
        // Only child items carry codes; the parent check skips the top item.
        if (item->parent() && granted.contains(item->data(0, CodeRole).toString())) {
            item->setCheckState(0, Qt::Checked);
            // The top item is ticked as soon as any one item is granted, unlike the tick rules,
            // where it needs all its children ticked.
            item->parent()->setCheckState(0, Qt::Checked);
        }
    }
}

void PermissionsForm::Button1Click()
{
    // No top-level item means the menu items could not be loaded or there were none.
    if (tvUserPri->topLevelItemCount() == 0) {
        ShowMsg(24, QStringLiteral("请选择对应的权限"));
        tvUserPri->setFocus();
        return;
    }
    const QTreeWidgetItem *user = tvUser->currentItem();
    // Rights are stored per user, so a department or an empty selection is refused.
    if (!user || orgItemKind(user) != OrgItem::User) {
        ShowMsg(24, QStringLiteral("请选择对应的用户"));
        tvUser->setFocus();
        return;
    }
    // Only an IdYes answer goes on to save.
    if (ShowMsg(25, QStringLiteral("是否保存用户[") + orgItemName(user) + QStringLiteral("]对应的权限?")) != IdYes)
        return;
    QStringList codes;
    for (QTreeWidgetItemIterator it(tvUserPri); *it; ++it) {
        // Only menu items under the top item are collected, in tree order; with nothing ticked, an
        // empty list is passed on.
        if ((*it)->parent() && (*it)->checkState(0) == Qt::Checked)
            codes << (*it)->data(0, CodeRole).toString();
    }
    try {
        SaveGrantedMenuItems(server(), orgItemNumber(user), codes);
    } catch (const Error &) {
        // The error's own text is dropped; only the general failure message is shown.
        ShowMsg(24, QStringLiteral("用户权限保存失败"));
        return;
    }
    ShowMsg(24, QStringLiteral("用户权限保存成功"));
}

void PermissionsForm::btnCancelClick()
{
    // Throws away unsaved ticks by reloading the current user's stored grants; with no current
    // item nothing happens.
    if (const QTreeWidgetItem *node = tvUser->currentItem())
        ShowUserRights(node);
}

} // namespace bilu
