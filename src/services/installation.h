#pragma once

#include "platform/db/dialect.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace bilu {

// Creates or upgrades the edition's schema on a database and writes the installation
// rows into every table it has just created: the administrator "admin" (password: the
// initial password, hashed) and the top department; on the server also admin's
// parameter and print-layout rows, the grantable menu items and the dictionary. Tables
// that existed are left alone. A server also receives the shipped question and export
// templates it has never had, as the administrator's public rows, whatever version made
// it (a failure there is logged and leaves them for the next connection). Raises DbError.
void PrepareDatabase(const QSqlDatabase &db, EditionKind edition);

// The administration items of the main windows, which open only for "admin" and for
// users granted them.
struct MenuItem
{
    QString code; // CDBH
    QString name; // CDMC
};
const QList<MenuItem> &AdministrationMenuItems();

// The department number every standalone account carries.
QString StandaloneDepartmentNo();

} // namespace bilu
