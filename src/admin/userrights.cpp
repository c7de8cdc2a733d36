/*
 * Reads and replaces the rows of YHQX that grant users the menu items of CDXX, looking only at
 * items whose SFYX is 1.
 */
#include "admin/userrights.h"

#include "platform/db/sql.h"
#include "platform/db/transaction.h"

namespace bilu {

QList<MenuItem> GrantableMenuItems(const QSqlDatabase &db)
{
    QList<MenuItem> items;
    for (const QSqlRecord &r : selectRows(db, QStringLiteral("SELECT CDBH, CDMC FROM CDXX WHERE SFYX = 1 ORDER BY CDBH")))
        items.append({fieldText(r, QStringLiteral("CDBH")).trimmed(), fieldText(r, QStringLiteral("CDMC")).trimmed()});
    return items;
}

QStringList GrantedMenuItems(const QSqlDatabase &db, const QString &userNo)
{
    QStringList codes;
    for (const QSqlRecord &r :
         selectRows(db, QStringLiteral("SELECT a.CDBH FROM CDXX a JOIN YHQX b ON a.CDBH = b.CDBH "
                                       "WHERE b.YHBH = ? AND a.SFYX = 1 ORDER BY a.CDBH"),
                    {userNo}))
        codes << fieldText(r, QStringLiteral("CDBH")).trimmed();
    return codes;
}

void SaveGrantedMenuItems(const QSqlDatabase &db, const QString &userNo, const QStringList &itemCodes)
{
    // The delete and all inserts share one transaction; commit is reached only after every insert,
    // and an exception from execSql leaves before it. An empty list removes all of the user's
    // grants.
    Transaction tx(db);
    execSql(db, QStringLiteral("DELETE FROM YHQX WHERE YHBH = ?"), {userNo});
    for (const QString &code : itemCodes)
        execSql(db, QStringLiteral("INSERT INTO YHQX (YHBH, CDBH) VALUES (?, ?)"), {userNo, code});
    tx.commit();
}

} // namespace bilu
