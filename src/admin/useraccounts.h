#pragma once

#include "services/edition.h"

#include <QList>
#include <QSqlRecord>
#include <QString>

#include <utility>

namespace bilu {

// One account of table YHXX. The standalone table keeps number, name, remark, valid flag
// and password; its accounts all belong to the department "L000000".
struct UserAccount
{
    QString number;
    QString name;
    QString remark;
    bool valid = true;
    QString deptNo;      // network only, as the ones below
    QString deptName;
    QString certificate; // 执法证号
    QString workUnit;
    QString post;
};

enum class AccountWrite {
    Done,
    DuplicateNumber, // insert: the number exists
    UnusableNumber,  // insert: the number cannot name a user folder (standalone: nor one of the data root's own)
    NotFound,        // no account of that number (changed or deleted meanwhile)
    IsAdmin,         // delete of "admin"
    InUse,           // delete of an account with rows in the login log
    AdminOnly,       // a change of the account "admin" by another user
};

// The accounts of an edition's database, changed on behalf of the acting user. Every
// write runs in one transaction; failures raise DbError and change nothing.
class UserAccounts
{
public:
    UserAccounts(const Edition &edition, QString actingUser);

    // Network: the valid departments (number, name) of the search's filter.
    QList<std::pair<QString, QString>> validDepartments() const;

    // Network: the accounts of a department (empty: all) whose name contains namePart,
    // by department and number, at most limit rows. Standalone: every account in the
    // order made. Rows hold the columns of YHXX but the password, and "active" (是/否).
    QList<QSqlRecord> list(const QString &deptNo, const QString &namePart, int limit) const;

    // A new account with the initial password (hashed). In the network edition it also
    // receives copies of the administrator's parameter row (the settings columns) and
    // print layouts (every layout column; the first row of each category), in the same
    // transaction.
    AccountWrite insert(const UserAccount &account);
    // Changes all but the number and the password of an account.
    AccountWrite update(const UserAccount &account);
    // Deletes an account that never logged in, with the rows made for it at its insert.
    AccountWrite remove(const QString &number);
    // Sets the password back to the initial password (hashed).
    AccountWrite resetPassword(const QString &number);

private:
    bool mayChange(const QString &number) const;

    Edition m_edition;
    QString m_actingUser;
};

// Gives a new standalone user a folder <data root>/<number> seeded from the
// administrator's folder "local": its settings (sys), report and export templates and
// question templates, replacing files of the same name. Nothing for "admin". Returns
// false with the reason when a folder could not be copied.
bool SeedUserFolder(const QString &userNo, QString *error);

} // namespace bilu
