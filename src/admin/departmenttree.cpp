/*
 * Builds the department tree in memory: LoadDepartmentTree reads every BMXX row once, groups the
 * rows by trimmed superior number in query order, optionally groups valid YHXX users by
 * department, and then Loader::level recurses from TopDepartmentParent. The listed set is shared
 * across the whole recursion, so each department number gets users and children at most once.
 */
#include "admin/departmenttree.h"

#include "platform/db/sql.h"

#include <QHash>
#include <QSet>

namespace bilu {
namespace {

struct Row
{
    QString number, name, name1;
};

struct Loader
{
    QHash<QString, QList<Row>> bySuperior;
    QHash<QString, QList<DepartmentUser>> usersByDepartment;
    QSet<QString> listed;

    // Returns the children of superior in BMBH order, because rows were appended in the order the
    // sorted query returned them.
    QList<DepartmentNode> level(const QString &superior)
    {
        QList<DepartmentNode> nodes;
        for (const Row &row : bySuperior.value(superior)) {
            DepartmentNode node{row.number, row.name, row.name1, {}, {}};
            // An empty number cannot be anyone's superior; a number listed before closes a
            // cycle, and "000000" is the top level itself.
            if (!row.number.isEmpty() && !listed.contains(row.number)) {
                listed.insert(row.number);
                node.users = usersByDepartment.value(row.number);
                // Without this test, a department numbered 000000 under 000000 would list the
                // whole top level again beneath itself.
                if (row.number != TopDepartmentParent())
                    node.children = level(row.number);
            }
            // A skipped row still becomes a node, but with no users or children.
            nodes.append(std::move(node));
        }
        return nodes;
    }
};

} // namespace

QString TopDepartmentParent()
{
    return QStringLiteral("000000");
}

QList<DepartmentNode> LoadDepartmentTree(const QSqlDatabase &db, bool withUsers)
{
    Loader loader;
    for (const QSqlRecord &r :
         selectRows(db, QStringLiteral("SELECT BMBH, DWMC, DWMC1, SJBMBH FROM BMXX ORDER BY BMBH"))) {
        loader.bySuperior[fieldText(r, QStringLiteral("SJBMBH")).trimmed()].append(
            {fieldText(r, QStringLiteral("BMBH")).trimmed(), fieldText(r, QStringLiteral("DWMC")).trimmed(),
             fieldText(r, QStringLiteral("DWMC1")).trimmed()});
    }
    if (withUsers) {
        for (const QSqlRecord &r :
             selectRows(db, QStringLiteral("SELECT YHBH, YHMC, BMBH FROM YHXX WHERE SFYX = 1 ORDER BY YHBH"))) {
            loader.usersByDepartment[fieldText(r, QStringLiteral("BMBH")).trimmed()].append(
                {fieldText(r, QStringLiteral("YHBH")).trimmed(), fieldText(r, QStringLiteral("YHMC")).trimmed()});
        }
    }
    return loader.level(TopDepartmentParent());
}

} // namespace bilu
