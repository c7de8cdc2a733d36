/*
 * Writes the licence rows of QYXX_ZZXX for one enterprise. Each write is a single statement whose
 * WHERE clause also requires the enterprise number to exist in QYXX. A statement that touches no
 * row, because the enterprise is absent or the licence id belongs to another enterprise, becomes
 * the refused error. Bindings are positional, so each method binds its own values first and lets
 * enterpriseCondition append the enterprise number last, in placeholder order.
 */
#include "parties/licences.h"

#include "platform/db/sql.h"

namespace bilu {
namespace {

Error refused(const QString &enterprise)
{
    return Error(QStringLiteral("企业%1或其证照不存在，未能保存").arg(enterprise));
}

} // namespace

LicenceTable::LicenceTable(QSqlDatabase db) : m_db(db) {}

QString LicenceTable::listSql()
{
    return QStringLiteral("SELECT B.* FROM QYXX_ZZXX B WHERE B.QYBH = ? ORDER BY B.id DESC");
}

QString LicenceTable::enterpriseCondition(const QString &enterprise, QVariantList &bindings)
{
    bindings << enterprise;
    return QStringLiteral("QYBH IN (SELECT QYBH FROM QYXX WHERE QYBH = ?)");
}

qlonglong LicenceTable::append(const QString &enterprise)
{
    QVariantList bindings;
    const QString condition = enterpriseCondition(enterprise, bindings);
    QSqlQuery insert = execSql(m_db, QStringLiteral("INSERT INTO QYXX_ZZXX (QYBH) SELECT QYBH FROM QYXX WHERE ") + condition,
                               bindings);
    // Exactly one row must be inserted; the SELECT yields none for an enterprise missing from
    // QYXX.
    if (insert.numRowsAffected() != 1)
        throw refused(enterprise);
    return insert.lastInsertId().toLongLong();
}

void LicenceTable::change(qlonglong id, const QString &enterprise, const RowValues &values)
{
    QStringList assignments;
    QVariantList bindings;
    for (const ColumnValue &v : values) {
        assignments << v.column + QStringLiteral("=?");
        bindings << v.value;
    }
    bindings << id;
    const QString condition = enterpriseCondition(enterprise, bindings);
    if (execCount(m_db, QStringLiteral("UPDATE QYXX_ZZXX SET %1 WHERE id = ? AND %2").arg(assignments.join(u','), condition),
                  bindings)
        == 0)
        throw refused(enterprise);
}

void LicenceTable::remove(qlonglong id, const QString &enterprise)
{
    QVariantList bindings{id};
    const QString condition = enterpriseCondition(enterprise, bindings);
    if (execCount(m_db, QStringLiteral("DELETE FROM QYXX_ZZXX WHERE id = ? AND ") + condition, bindings) == 0)
        throw refused(enterprise);
}

} // namespace bilu
