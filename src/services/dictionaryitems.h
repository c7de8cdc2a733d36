#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace bilu {

// One entry of a lookup list: its code (lbbh) and text (lbmc).
struct DictItem
{
    QString code;
    QString text;
};

// The valid items of a dictionary list (zdbh) that a user sees: his own and the
// administrator's, in the order they were made. Raises DbError.
QList<DictItem> UserDictionaryItems(const QSqlDatabase &db, const QString &listCode, const QString &userNo);

// The entries of a standalone list: the values of an INI section in file order (a
// missing file or section gives none).
QStringList IniListItems(const QString &iniFile, const QString &section);

} // namespace bilu
