#pragma once

#include "services/installation.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace bilu {

// The grants of table YHQX on the menu items of table CDXX (network edition).

// The valid menu items, by code. Raises DbError.
QList<MenuItem> GrantableMenuItems(const QSqlDatabase &db);
// The valid items granted to a user, by code. Raises DbError.
QStringList GrantedMenuItems(const QSqlDatabase &db, const QString &userNo);
// Replaces the user's grants by the items, in one transaction. Raises DbError; the old
// grants then stay.
void SaveGrantedMenuItems(const QSqlDatabase &db, const QString &userNo, const QStringList &itemCodes);

} // namespace bilu
