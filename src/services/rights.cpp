/*
 * Answers menu-right questions from the YHQX grants joined to the CDXX menu items.
 */
#include "services/rights.h"

#include "platform/db/sql.h"

namespace bilu {

bool HasMenuRight(const Edition &edition, const QString &userNo, const QString &itemCode)
{
    // "admin" passes before any edition or database check, so it holds in the standalone edition
    // too.
    if (userNo == QLatin1String("admin"))
        return true;
    if (!edition.isNetwork() || userNo.isEmpty() || itemCode.isEmpty())
        return false;
    try {
        const QVariant granted = selectValue(edition.connection(),
                                             QStringLiteral("SELECT COUNT(*) FROM YHQX q JOIN CDXX c ON c.CDBH = q.CDBH "
                                                            "WHERE q.YHBH = ? AND q.CDBH = ? AND c.SFYX = 1"),
                                             {userNo, itemCode});
        // Only grants whose item is still valid (SFYX = 1) count; any DbError below means no
        // right.
        return granted.toInt() > 0;
    } catch (const DbError &) {
        return false;
    }
}

} // namespace bilu
