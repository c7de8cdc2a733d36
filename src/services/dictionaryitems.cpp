/*
 * Reads a lookup list's entries from one of two sources: table zdxx in the database or a section
 * of an INI file.
 */
#include "services/dictionaryitems.h"

#include "core/inifile.h"
#include "platform/db/sql.h"

#include <QSqlRecord>

namespace bilu {

QList<DictItem> UserDictionaryItems(const QSqlDatabase &db, const QString &listCode, const QString &userNo)
{
    QList<DictItem> items;
    // The values are bound to the placeholders and not pasted into the SQL text.
    const QList<QSqlRecord> rows = selectRows(
        db,
        QStringLiteral("SELECT lbbh, lbmc FROM zdxx WHERE (yhbh = ? OR yhbh = 'admin') AND sfyx = 1 AND zdbh = ? "
                       "ORDER BY id"),
        {userNo, listCode});
    for (const QSqlRecord &row : rows)
        items << DictItem{fieldText(row, QStringLiteral("lbbh")), fieldText(row, QStringLiteral("lbmc"))};
    return items;
}

QStringList IniListItems(const QString &iniFile, const QString &section)
{
    QStringList items;
    const IniFile ini(iniFile);
    // Only the values are kept; the keys are dropped.
    for (const auto &[key, value] : ini.entries(section))
        items << value;
    return items;
}

} // namespace bilu
