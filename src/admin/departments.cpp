/*
 * Reads and writes department rows in table BMXX over the connection Departments holds. search
 * assembles its SQL from optional filters plus Dialect's engine-specific LIKE and row limit. Each
 * write opens a Transaction, runs its checks as queries inside it and commits only after the write
 * itself; every refusal returns before commit.
 */
#include "admin/departments.h"

#include "platform/db/dialect.h"
#include "platform/db/connection.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"

#include <QSet>

namespace bilu {

QList<QSqlRecord> Departments::search(const QString &namePart, int limit) const
{
    const Dialect dialect(engineOf(m_db));
    // WHERE 1 = 1 lets each optional filter append " AND ..." without checking whether it is the
    // first condition.
    QString sql = QStringLiteral("SELECT BMBH, DWMC, DWMC1, SJBMBH, SJBMMC, SJBMMC1, XWDD, XZQH, WSDW, SFYX, "
                                 "CASE WHEN SFYX = 1 THEN '是' ELSE '否' END AS active FROM BMXX WHERE 1 = 1");
    QVariantList values;
    // A blank or whitespace-only namePart adds no filter.
    if (!namePart.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND ") + dialect.like(QStringLiteral("DWMC"));
        values << likeContains(namePart);
    }
    return selectRows(m_db, sql + QStringLiteral(" ORDER BY BMBH") + dialect.limit(limit), values);
}

bool Departments::closesCycle(const QString &number, const QString &superiorNo) const
{
    // Walk up from the new superior; meeting the department means it would sit below itself.
    QSet<QString> seen;
    QString current = superiorNo.trimmed();
    // seen ends the walk on a chain that already loops without reaching number. Example: number A
    // with superior B, whose superior is A: B is seen, A is fetched, and the next test returns
    // true.
    while (!current.isEmpty() && !seen.contains(current)) {
        if (current == number.trimmed())
            return true;
        seen.insert(current);
        current = selectValue(m_db, QStringLiteral("SELECT SJBMBH FROM BMXX WHERE BMBH = ?"), {current}).toString().trimmed();
    }
    return false;
}

DepartmentWrite Departments::insert(const Department &d)
{
    const Dialect dialect(engineOf(m_db));
    Transaction tx(m_db);
    // The duplicate test runs before the cycle test, so an existing number reports
    // DuplicateNumber.
    if (selectValue(m_db, QStringLiteral("SELECT COUNT(*) FROM BMXX WHERE BMBH = ?"), {d.number}).toInt() > 0)
        return DepartmentWrite::DuplicateNumber;
    if (closesCycle(d.number, d.superiorNo))
        return DepartmentWrite::Cycle;
    // The creation time is the dialect's SQL expression spliced into the text, not a bound value;
    // XZQH is not written here.
    execSql(m_db,
            QStringLiteral("INSERT INTO BMXX (BMBH, DWMC, DWMC1, SJBMMC, SJBMMC1, XWDD, SJBMBH, WSDW, SFYX, CJSJ) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, %1)")
                .arg(dialect.now()),
            {d.number, d.name, d.name1, d.superiorName, d.superiorName1, d.place, d.superiorNo, d.headWithSuperior ? 1 : 0,
             d.valid ? 1 : 0});
    tx.commit();
    return DepartmentWrite::Done;
}

DepartmentWrite Departments::update(const Department &d)
{
    Transaction tx(m_db);
    if (closesCycle(d.number, d.superiorNo))
        return DepartmentWrite::Cycle;
    const int changed = execCount(m_db,
                                  QStringLiteral("UPDATE BMXX SET DWMC = ?, DWMC1 = ?, SJBMMC = ?, SJBMMC1 = ?, SJBMBH = ?, "
                                                 "XWDD = ?, XZQH = ?, WSDW = ?, SFYX = ? WHERE BMBH = ?"),
                                  {d.name, d.name1, d.superiorName, d.superiorName1, d.superiorNo, d.place, d.division,
                                   d.headWithSuperior ? 1 : 0, d.valid ? 1 : 0, d.number});
    // Zero matched rows means no department has that number.
    if (changed == 0)
        return DepartmentWrite::NotFound;
    tx.commit();
    return DepartmentWrite::Done;
}

DepartmentWrite Departments::remove(const QString &number)
{
    Transaction tx(m_db);
    if (selectValue(m_db, QStringLiteral("SELECT COUNT(*) FROM YHXX WHERE BMBH = ?"), {number}).toInt() > 0)
        return DepartmentWrite::HasUsers;
    // BMBH <> ? leaves out a department that names itself as its superior, so that row does not
    // block its own removal.
    if (selectValue(m_db, QStringLiteral("SELECT COUNT(*) FROM BMXX WHERE SJBMBH = ? AND BMBH <> ?"), {number, number})
            .toInt() > 0)
        return DepartmentWrite::HasChildren;
    if (execCount(m_db, QStringLiteral("DELETE FROM BMXX WHERE BMBH = ?"), {number}) == 0)
        return DepartmentWrite::NotFound;
    tx.commit();
    return DepartmentWrite::Done;
}

} // namespace bilu
