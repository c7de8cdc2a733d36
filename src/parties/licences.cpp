#include "parties/licences.h"

#include "platform/db/sql.h"

namespace bilu {
namespace {

Error refused(const QString &enterprise)
{
    return Error(QStringLiteral("企业%1的证照不存在或企业不属于当前用户，未能保存").arg(enterprise));
}

} // namespace

LicenceTable::LicenceTable(QSqlDatabase db) : m_db(db) {}

QString LicenceTable::listSql()
{
    return QStringLiteral("SELECT B.* FROM QYXX_ZZXX B WHERE B.QYBH = ? ORDER BY B.id DESC");
}

QString LicenceTable::enterpriseCondition(const QString &enterprise, const RegisterUser &user,
                                          QVariantList &bindings) const
{
    bindings << enterprise;
    if (user.isAdmin())
        return QStringLiteral("QYBH IN (SELECT QYBH FROM QYXX WHERE QYBH = ?)");
    bindings << user.userNo;
    return QStringLiteral("QYBH IN (SELECT QYBH FROM QYXX WHERE QYBH = ? AND YHBH = ?)");
}

qlonglong LicenceTable::append(const QString &enterprise, const RegisterUser &user)
{
    QVariantList bindings;
    const QString condition = enterpriseCondition(enterprise, user, bindings);
    QSqlQuery insert = execSql(m_db, QStringLiteral("INSERT INTO QYXX_ZZXX (QYBH) SELECT QYBH FROM QYXX WHERE ") + condition,
                               bindings);
    if (insert.numRowsAffected() != 1)
        throw refused(enterprise);
    return insert.lastInsertId().toLongLong();
}

void LicenceTable::change(qlonglong id, const QString &enterprise, const RowValues &values, const RegisterUser &user)
{
    QStringList assignments;
    QVariantList bindings;
    for (const ColumnValue &v : values) {
        assignments << v.column + QStringLiteral("=?");
        bindings << v.value;
    }
    bindings << id;
    const QString condition = enterpriseCondition(enterprise, user, bindings);
    if (execCount(m_db, QStringLiteral("UPDATE QYXX_ZZXX SET %1 WHERE id = ? AND %2").arg(assignments.join(u','), condition),
                  bindings)
        == 0)
        throw refused(enterprise);
}

void LicenceTable::remove(qlonglong id, const QString &enterprise, const RegisterUser &user)
{
    QVariantList bindings{id};
    const QString condition = enterpriseCondition(enterprise, user, bindings);
    if (execCount(m_db, QStringLiteral("DELETE FROM QYXX_ZZXX WHERE id = ? AND ") + condition, bindings) == 0)
        throw refused(enterprise);
}

} // namespace bilu
