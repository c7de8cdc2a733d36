#pragma once

#include "admin/departmenttree.h"

#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

namespace bilu {

// The organisation tree in a tree widget: a department item shows its name, a user item
// "<number>\<name>". Each item carries what it stands for, so a department whose name
// holds a "\" is never taken for a user.
enum class OrgItem { Department = 1, User = 2 };

// Replaces the tree's items. Checkable trees give every item a check box, unticked.
void FillOrganisationTree(QTreeWidget *tree, const QList<DepartmentNode> &departments, bool checkable);

OrgItem orgItemKind(const QTreeWidgetItem *item);
// The department's or user's number.
QString orgItemNumber(const QTreeWidgetItem *item);
// The department's name and second name, the user's name.
QString orgItemName(const QTreeWidgetItem *item);
QString orgItemName1(const QTreeWidgetItem *item);

// The ticking rules of the user picker and the rights tree, applied after the user
// changed an item's tick (the programme's own changes are not followed):
// - a top-level item passes its state to every item below it;
// - an item below another passes its state down as well; unticked, it unticks every item
//   above it; ticked, it ticks its parent when all the parent's children are ticked and
//   goes on upwards, and stops at the first item that has an unticked child, unticking it.
void InstallTickRules(QTreeWidget *tree);
void ApplyTickRules(QTreeWidgetItem *item);
// Ticks (or unticks) the item's whole branch below it, without the rules.
void SetBranchChecked(QTreeWidgetItem *item, bool checked);
// From the item upwards: ticked while all children are ticked; the first item with an
// unticked child is unticked and ends the walk.
void CheckParentIfComplete(QTreeWidgetItem *item);

// The ticked users in tree order, and the same list as "[u1],[u2]".
QStringList TickedUsers(const QTreeWidget *tree);
QString UserListText(const QStringList &numbers);
// The numbers of a list written "[u1],[u2]" (brackets optional, blanks trimmed).
QStringList ParseUserList(const QString &text);
// Ticks the users of the numbers (and the departments they complete), without the rules.
void TickUsers(QTreeWidget *tree, const QStringList &numbers);

} // namespace bilu
