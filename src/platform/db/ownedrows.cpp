/*
 * Enforces the owner rule in SQL text. A non-administrator's UPDATE or DELETE gets an extra owner
 * condition, and a list query gets a visibility condition. The owner's name is added as a bound
 * value in placeholder order, after the values the statement already carries.
 */
#include "platform/db/ownedrows.h"

#include "platform/db/sql.h"
#include "platform/db/transaction.h"

namespace bilu {
namespace {

void restrictToOwner(QString &sql, QVariantList &values, const QString &user)
{
    // The administrator gets no extra condition, so the statement matches the key alone.
    if (!IsAdministrator(user)) {
        sql += QStringLiteral(" AND YHBH = ?");
        // Appended last because " AND YHBH = ?" is the last placeholder in the statement.
        values << user;
    }
}

} // namespace

bool IsAdministrator(const QString &user)
{
    return user == QLatin1String("admin");
}

bool MayChangeRow(const QString &user, const QString &owner)
{
    // Only the stored owner is trimmed; the user name is compared as given.
    return IsAdministrator(user) || owner.trimmed() == user;
}

void RestrictToVisible(QString &sql, QVariantList &values, const QString &user, const QString &alias)
{
    if (IsAdministrator(user))
        return;
    sql += QStringLiteral(" AND (%1YHBH = ? OR %1YHBH = 'admin' OR %1SFGK = 1)").arg(alias);
    values << user;
}

int UpdateOwnedRow(const QSqlDatabase &db, const QString &table, const QString &keyColumn, const QString &assignments,
                   QVariantList values, const QVariant &key, const QString &user)
{
    QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, assignments, keyColumn);
    // Order matters: SET values, then key, then owner. For example, assignments "a = ?", values
    // {"x"}, key 5 and user "li" give "UPDATE T SET a = ? WHERE id = ? AND YHBH = ?" with {"x", 5,
    // "li"}.
    values << key;
    restrictToOwner(sql, values, user);
    return execCount(db, sql, values);
}

bool DeleteOwnedRow(const QSqlDatabase &db, const QString &table, const QString &keyColumn, const QVariant &key,
                    const QString &user)
{
    Transaction tx(db);
    QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, keyColumn);
    QVariantList values{key};
    restrictToOwner(sql, values, user);
    // If execCount throws, the commit below is skipped.
    const bool removed = execCount(db, sql, values) > 0;
    tx.commit();
    return removed;
}

} // namespace bilu
