/*
 * Fills a QTreeWidget with departments and their users, storing each item's kind, number and names
 * in data roles, and keeps ticks consistent between items. InstallTickRules routes itemChanged to
 * ApplyTickRules, which pushes a tick down with SetBranchChecked and up with CheckParentIfComplete
 * or plain unticking. A property on the tree keeps the rules' own changes from running them again.
 * The remaining functions turn ticked users into a "[u1],[u2]" text and back; TickUsers runs with
 * signals blocked, so the rules stay out.
 */
#include "admin/orgtree.h"

#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace bilu {
namespace {

// Data roles on column 0 of every item made by makeItem; the kind is stored as the int value of
// OrgItem.
constexpr int KindRole = Qt::UserRole;
constexpr int NumberRole = Qt::UserRole + 1;
constexpr int NameRole = Qt::UserRole + 2;
constexpr int Name1Role = Qt::UserRole + 3;

const char *const BusyProperty = "biluTickRulesBusy";

QTreeWidgetItem *makeItem(OrgItem kind, const QString &text, const QString &number, const QString &name,
                          const QString &name1, bool checkable)
{
    auto *item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, KindRole, int(kind));
    item->setData(0, NumberRole, number);
    item->setData(0, NameRole, name);
    item->setData(0, Name1Role, name1);
    if (checkable) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    return item;
}

void addDepartment(QTreeWidget *tree, QTreeWidgetItem *parent, const DepartmentNode &dept, bool checkable)
{
    QTreeWidgetItem *item = makeItem(OrgItem::Department, dept.name, dept.number, dept.name, dept.name1, checkable);
    item->setIcon(0, tree->style()->standardIcon(QStyle::SP_DirIcon));
    if (parent)
        parent->addChild(item);
    else
        tree->addTopLevelItem(item);
    for (const DepartmentUser &user : dept.users) {
        // Users show as number, backslash, name: number "u1" and name "N" give u1\N. Users carry
        // no second name.
        QTreeWidgetItem *u = makeItem(OrgItem::User, user.number + QLatin1Char('\\') + user.name, user.number,
                                      user.name, QString(), checkable);
        u->setIcon(0, tree->style()->standardIcon(QStyle::SP_FileIcon));
        item->addChild(u);
    }
    for (const DepartmentNode &child : dept.children)
        addDepartment(tree, item, child, checkable);
}

} // namespace

void FillOrganisationTree(QTreeWidget *tree, const QList<DepartmentNode> &departments, bool checkable)
{
    // With the tree's signals blocked, clearing and filling emit neither itemChanged nor
    // currentItemChanged, so installed tick rules and selection slots do not run for the new
    // items.
    const QSignalBlocker quiet(tree);
    tree->clear();
    for (const DepartmentNode &dept : departments)
        addDepartment(tree, nullptr, dept, checkable);
}

OrgItem orgItemKind(const QTreeWidgetItem *item)
{
    return OrgItem(item->data(0, KindRole).toInt());
}

QString orgItemNumber(const QTreeWidgetItem *item)
{
    return item->data(0, NumberRole).toString();
}

QString orgItemName(const QTreeWidgetItem *item)
{
    return item->data(0, NameRole).toString();
}

QString orgItemName1(const QTreeWidgetItem *item)
{
    return item->data(0, Name1Role).toString();
}

void SetBranchChecked(QTreeWidgetItem *item, bool checked)
{
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem *child = item->child(i);
        child->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
        SetBranchChecked(child, checked);
    }
}

void CheckParentIfComplete(QTreeWidgetItem *item)
{
    // Example: a department whose children A and B are both ticked is ticked, and the walk moves
    // on to its parent; had B been unticked, the department would be unticked and the walk stops.
    // An item with no children counts as complete and is ticked; a null start does nothing.
    for (; item; item = item->parent()) {
        bool complete = true;
        for (int i = 0; i < item->childCount() && complete; ++i)
            complete = item->child(i)->checkState(0) == Qt::Checked;
        item->setCheckState(0, complete ? Qt::Checked : Qt::Unchecked);
        if (!complete)
            return;
    }
}

void ApplyTickRules(QTreeWidgetItem *item)
{
    const bool checked = item->checkState(0) == Qt::Checked;
    SetBranchChecked(item, checked);
    if (!item->parent())
        return;
    if (checked) {
        CheckParentIfComplete(item->parent());
    } else {
        // Unticking clears every ancestor up to the top-level item, whether or not their other
        // children are ticked.
        for (QTreeWidgetItem *up = item->parent(); up; up = up->parent())
            up->setCheckState(0, Qt::Unchecked);
    }
}

void InstallTickRules(QTreeWidget *tree)
{
    // The rules change ticks themselves; those changes must not run the rules again.
    QObject::connect(tree, &QTreeWidget::itemChanged, tree, [tree](QTreeWidgetItem *item, int column) {
        // Only column 0 carries ticks; a change made while the flag is set comes from the rules
        // themselves and is ignored.
        if (column != 0 || tree->property(BusyProperty).toBool())
            return;
        tree->setProperty(BusyProperty, true);
        ApplyTickRules(item);
        tree->setProperty(BusyProperty, false);
    });
}

QStringList TickedUsers(const QTreeWidget *tree)
{
    QStringList numbers;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it) {
        if (orgItemKind(*it) == OrgItem::User && (*it)->checkState(0) == Qt::Checked)
            numbers << orgItemNumber(*it);
    }
    return numbers;
}

QString UserListText(const QStringList &numbers)
{
    QStringList bracketed;
    for (const QString &number : numbers)
        bracketed << QLatin1Char('[') + number + QLatin1Char(']');
    return bracketed.join(QLatin1Char(','));
}

QStringList ParseUserList(const QString &text)
{
    QStringList numbers;
    // Example: " [u1] , u2,[] " gives "u1" and "u2"; the empty bracket pair and empty pieces, as
    // from an empty text, are dropped. A piece with only one bracket, like "[u1", is kept as
    // written.
    for (QString piece : text.split(QLatin1Char(','))) {
        piece = piece.trimmed();
        if (piece.startsWith(QLatin1Char('[')) && piece.endsWith(QLatin1Char(']')))
            piece = piece.mid(1, piece.size() - 2).trimmed();
        if (!piece.isEmpty())
            numbers << piece;
    }
    return numbers;
}

void TickUsers(QTreeWidget *tree, const QStringList &numbers)
{
    const QSignalBlocker quiet(tree);
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        QTreeWidgetItem *item = *it;
        if (orgItemKind(item) == OrgItem::User && numbers.contains(orgItemNumber(item))) {
            item->setCheckState(0, Qt::Checked);
            // With the rules blocked, departments are completed by hand after each user, so a
            // department is ticked only once all its children are.
            CheckParentIfComplete(item->parent());
        }
    }
}

} // namespace bilu
