/*
 * Manages the rows of table YHXX for an edition's database and prepares a new standalone user's
 * folder. Each UserAccounts write first checks its rule (usable or unique number, admin rights),
 * opens a Transaction and commits only at its end, so no early return commits anything. In the
 * network edition, an insert also clears rows left under the same number and copies the
 * administrator's parameter row and one print layout per category, and a delete removes those rows
 * again. SeedUserFolder copies subfolders of the administrator's local folder into a folder named
 * by the user number.
 */
#include "admin/useraccounts.h"

#include "core/fileerror.h"
#include "core/fileutils.h"
#include "core/password.h"
#include "core/paths.h"
#include "platform/db/schema.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "services/installation.h"
#include "services/session.h"
#include "services/systeminfo.h"

#include <QDir>
#include <QFileInfo>

namespace bilu {
namespace {

// The administrator's account number; only the administrator may change it, and it is never
// deleted.
const QString Admin = QStringLiteral("admin");

// The administrator's settings a new user starts with: every parameter the settings
// files keep (the upload switch SJSC and the change stamps are the user's own).
QStringList parameterColumns()
{
    QStringList columns;
    for (const UserParamKey &k : userParamKeys()) {
        if (!k.section.isEmpty())
            columns << k.key;
    }
    return columns;
}

// Every layout column of dysz: all that the settings loader reads, not a fixed list.
QStringList layoutColumns()
{
    QStringList columns;
    for (const schema::Column &c : schema::findTable(QStringLiteral("dysz"))->columns) {
        // Leaves out the row id, the owner column yhbh (which gets the new number) and every
        // change-time column.
        if (c.name != QLatin1String("id") && c.name != QLatin1String("yhbh") && c.type != schema::Type::ChangeTime)
            columns << c.name;
    }
    return columns;
}

void copyAdministratorRows(const QSqlDatabase &db, const Dialect &dialect, const QString &number)
{
    const QString params = parameterColumns().join(QStringLiteral(", "));
    // INSERT ... SELECT copies the administrator's first parameter row by id, with the new number
    // and the current time; if admin has no row, nothing is inserted.
    execSql(db,
            QStringLiteral("INSERT INTO xtyhcs (%1, yhbh, cjsj) SELECT %1, ?, %2 FROM xtyhcs WHERE yhbh = 'admin' "
                           "ORDER BY id LIMIT 1")
                .arg(params, dialect.now()),
            {number});
    // Every layout of the administrator, the first row of each category, so that a user
    // who keeps one layout per category prints each kind with its own.
    const QString layout = layoutColumns().join(QStringLiteral(", "));
    // The same statement runs once per category, with the id of the row to copy.
    const QString copy = QStringLiteral("INSERT INTO dysz (yhbh, %1) SELECT ?, %1 FROM dysz WHERE id = ?").arg(layout);
    QStringList categories;
    for (const QSqlRecord &row : selectRows(db, QStringLiteral("SELECT id, lb FROM dysz WHERE yhbh = 'admin' ORDER BY id"))) {
        const QString category = fieldText(row, QStringLiteral("lb"));
        // Rows come by id, so the first row of each lb wins: admin rows id 3 (lb A), 5 (lb B) and
        // 7 (lb A) copy rows 3 and 5.
        if (categories.contains(category))
            continue;
        categories << category;
        execSql(db, copy, {number, row.value(QStringLiteral("id"))});
    }
}

// Rows that belong to an account number besides its YHXX row: a new account must not
// inherit those of an earlier account of the same number.
void removeAccountRows(const QSqlDatabase &db, const QString &number)
{
    execSql(db, QStringLiteral("DELETE FROM xtyhcs WHERE yhbh = ?"), {number});
    execSql(db, QStringLiteral("DELETE FROM dysz WHERE yhbh = ?"), {number});
    execSql(db, QStringLiteral("DELETE FROM YHQX WHERE YHBH = ?"), {number});
}

} // namespace

UserAccounts::UserAccounts(const Edition &edition, QString actingUser)
    : m_edition(edition), m_actingUser(std::move(actingUser))
{
}

bool UserAccounts::mayChange(const QString &number) const
{
    // Anyone may change any other account, but the number admin only when the acting user is
    // admin.
    return number != Admin || m_actingUser == Admin;
}

QList<std::pair<QString, QString>> UserAccounts::validDepartments() const
{
    QList<std::pair<QString, QString>> departments;
    for (const QSqlRecord &r : selectRows(m_edition.connection(),
                                          QStringLiteral("SELECT BMBH, DWMC FROM BMXX WHERE SFYX = 1 ORDER BY BMBH")))
        departments.append({fieldText(r, QStringLiteral("BMBH")), fieldText(r, QStringLiteral("DWMC"))});
    return departments;
}

QList<QSqlRecord> UserAccounts::list(const QString &deptNo, const QString &namePart, int limit) const
{
    const Dialect dialect = m_edition.dialect();
    // Standalone ignores department, name part and limit and returns every account.
    if (!m_edition.isNetwork()) {
        return selectRows(m_edition.connection(),
                          QStringLiteral("SELECT YHBH, YHMC, BZ, SFYX, BMBH, CASE WHEN SFYX = 1 THEN '是' ELSE '否' END "
                                         "AS active FROM YHXX ORDER BY id"));
    }
    QString sql = QStringLiteral("SELECT YHBH, YHMC, BZ, SFYX, BMBH, BMMC, ZJHM, GZDW, ZW, CASE WHEN SFYX = 1 "
                                 "THEN '是' ELSE '否' END AS active FROM YHXX WHERE 1 = 1");
    QVariantList values;
    // An empty department number means no department filter; a name part of only blanks means no
    // name filter.
    if (!deptNo.isEmpty()) {
        sql += QStringLiteral(" AND BMBH = ?");
        values << deptNo;
    }
    if (!namePart.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND ") + dialect.like(QStringLiteral("YHMC"));
        values << likeContains(namePart);
    }
    return selectRows(m_edition.connection(), sql + QStringLiteral(" ORDER BY BMBH, YHBH") + dialect.limit(limit), values);
}

AccountWrite UserAccounts::insert(const UserAccount &account)
{
    if (!IsUsableUserNo(account.number, m_edition.kind()))
        return AccountWrite::UnusableNumber;
    const QSqlDatabase db = m_edition.connection();
    Transaction tx(db);
    // The duplicate check runs inside the transaction, before anything is written.
    if (selectValue(db, QStringLiteral("SELECT COUNT(*) FROM YHXX WHERE YHBH = ?"), {account.number}).toInt() > 0)
        return AccountWrite::DuplicateNumber;
    const QString password = HashPassword(SystemInfo().InitialPassword);
    if (m_edition.isNetwork()) {
        // Rows that an earlier account of this number left in xtyhcs, dysz and YHQX are cleared
        // before the new ones are made.
        removeAccountRows(db, account.number);
        execSql(db,
                QStringLiteral("INSERT INTO YHXX (YHBH, YHMC, YHMM, BZ, SFYX, BMBH, BMMC, ZJHM, GZDW, ZW, CJSJ) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, %1)")
                    .arg(m_edition.dialect().now()),
                {account.number, account.name, password, account.remark, account.valid ? 1 : 0, account.deptNo,
                 account.deptName, account.certificate, account.workUnit, account.post});
        // The copies share the YHXX insert's transaction, so the account and its copies are
        // committed together.
        copyAdministratorRows(db, m_edition.dialect(), account.number);
    } else {
        // Standalone accounts get only these columns and always the fixed standalone department
        // number.
        execSql(db, QStringLiteral("INSERT INTO YHXX (YHBH, YHMC, BZ, YHMM, SFYX, BMBH) VALUES (?, ?, ?, ?, ?, ?)"),
                {account.number, account.name, account.remark, password, account.valid ? 1 : 0,
                 StandaloneDepartmentNo()});
    }
    tx.commit();
    return AccountWrite::Done;
}

AccountWrite UserAccounts::update(const UserAccount &account)
{
    if (!mayChange(account.number))
        return AccountWrite::AdminOnly;
    const QSqlDatabase db = m_edition.connection();
    Transaction tx(db);
    int changed = 0;
    if (m_edition.isNetwork()) {
        changed = execCount(db,
                            QStringLiteral("UPDATE YHXX SET YHMC = ?, BZ = ?, BMMC = ?, GZDW = ?, ZW = ?, ZJHM = ?, "
                                           "BMBH = ?, SFYX = ? WHERE YHBH = ?"),
                            {account.name, account.remark, account.deptName, account.workUnit, account.post,
                             account.certificate, account.deptNo, account.valid ? 1 : 0, account.number});
    } else {
        changed = execCount(db, QStringLiteral("UPDATE YHXX SET YHMC = ?, BZ = ?, SFYX = ? WHERE YHBH = ?"),
                            {account.name, account.remark, account.valid ? 1 : 0, account.number});
    }
    // Zero rows changed means no account of that number exists; nothing is committed.
    if (changed == 0)
        return AccountWrite::NotFound;
    tx.commit();
    return AccountWrite::Done;
}

AccountWrite UserAccounts::remove(const QString &number)
{
    if (number == Admin)
        return AccountWrite::IsAdmin;
    const QSqlDatabase db = m_edition.connection();
    Transaction tx(db);
    // An account with any login-log row is kept, so log entries keep their account.
    if (selectValue(db, QStringLiteral("SELECT COUNT(*) FROM DLRZ WHERE YHBH = ?"), {number}).toInt() > 0)
        return AccountWrite::InUse;
    if (execCount(db, QStringLiteral("DELETE FROM YHXX WHERE YHBH = ?"), {number}) == 0)
        return AccountWrite::NotFound;
    // Standalone inserts make no extra rows, so only the network edition removes them.
    if (m_edition.isNetwork())
        removeAccountRows(db, number);
    tx.commit();
    return AccountWrite::Done;
}

AccountWrite UserAccounts::resetPassword(const QString &number)
{
    if (!mayChange(number))
        return AccountWrite::AdminOnly;
    const QSqlDatabase db = m_edition.connection();
    Transaction tx(db);
    // Stores the hash of the initial password; zero rows changed means NotFound.
    if (execCount(db, QStringLiteral("UPDATE YHXX SET YHMM = ? WHERE YHBH = ?"),
                  {HashPassword(SystemInfo().InitialPassword), number}) == 0)
        return AccountWrite::NotFound;
    tx.commit();
    return AccountWrite::Done;
}

bool SeedUserFolder(const QString &userNo, QString *error)
{
    // admin owns the local folder itself, so nothing is made or copied.
    if (userNo == Admin)
        return true;
    // The number is checked against the standalone rules because it becomes a folder name; error
    // must point to a string.
    if (!IsUsableUserNo(userNo, EditionKind::Standalone)) {
        *error = UnusableUserNoText(userNo);
        return false;
    }
    const QString local = ProgramFolder() + QStringLiteral("local/");
    const QString target = ProgramFolder() + userNo + QLatin1Char('/');
    // mkpath also succeeds for an existing folder, so seeding an existing user goes ahead.
    if (!QDir().mkpath(target)) {
        *error = QStringLiteral("无法创建文件夹%1").arg(target);
        return false;
    }
    for (const QString &folder :
         {QStringLiteral("sys"), QStringLiteral("呈报模板"), QStringLiteral("导出模板"), QStringLiteral("提问模板")}) {
        if (!QFileInfo(local + folder).isDir())
            continue; // nothing of that kind to hand on
        try {
            // CopyDirectory can fail by returning false or by throwing FileError; either ends the
            // call with a reason, and folders already copied stay in place.
            if (!CopyDirectory(local + folder, target + folder)) {
                *error = QStringLiteral("无法复制文件夹%1").arg(local + folder);
                return false;
            }
        } catch (const FileError &e) {
            *error = e.message();
            return false;
        }
    }
    return true;
}

} // namespace bilu
