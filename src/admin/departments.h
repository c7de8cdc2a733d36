#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

namespace bilu {

// One row of table BMXX as the department screen edits it.
struct Department
{
    QString number;
    QString name;
    QString name1;
    QString superiorNo;
    QString superiorName;
    QString superiorName1;
    QString place;    // XWDD, the usual interview place
    QString division; // XZQH, kept by an update, never inserted
    bool headWithSuperior = false; // WSDW 1
    bool valid = true;
};

enum class DepartmentWrite {
    Done,
    DuplicateNumber, // insert: the number exists
    Cycle,           // the superior is the department itself or one below it
    NotFound,        // no department of that number
    HasUsers,        // delete: accounts belong to it
    HasChildren,     // delete: departments name it as their superior
};

// The departments of the server. Every write runs in one transaction; failures raise
// DbError and change nothing.
class Departments
{
public:
    explicit Departments(QSqlDatabase db) : m_db(std::move(db)) {}

    // The departments whose name contains namePart, by number, at most limit rows, with
    // the column "active" (是/否).
    QList<QSqlRecord> search(const QString &namePart, int limit) const;

    DepartmentWrite insert(const Department &department);
    // Changes the department of that number; the number itself never changes.
    DepartmentWrite update(const Department &department);
    DepartmentWrite remove(const QString &number);

    // True when making superiorNo the superior of number closes a circle: superiorNo is
    // number itself or lies below it.
    bool closesCycle(const QString &number, const QString &superiorNo) const;

private:
    QSqlDatabase m_db;
};

} // namespace bilu
