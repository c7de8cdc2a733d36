#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace bilu {

// The organisation tree of the network edition (tables BMXX and YHXX), as the pickers and
// the permissions screen show it.
struct DepartmentUser
{
    QString number; // YHBH, trimmed
    QString name;   // YHMC, trimmed
};

struct DepartmentNode
{
    QString number; // BMBH, trimmed
    QString name;   // DWMC, trimmed
    QString name1;  // DWMC1, trimmed
    QList<DepartmentUser> users;
    QList<DepartmentNode> children;
};

// The superior number of the top-level departments.
QString TopDepartmentParent();

// The departments whose superior is "000000", each followed (withUsers) by its valid
// users by number, then by its sub-departments by number, and so on down. Departments
// are listed whether valid or not; a department whose superior is missing is in no tree.
// A department met a second time (a cycle of superiors) is not descended into again.
// Raises DbError.
QList<DepartmentNode> LoadDepartmentTree(const QSqlDatabase &db, bool withUsers);

} // namespace bilu
