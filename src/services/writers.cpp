/*
 * Writes login log rows, the user's editor switches, dictionary items and catalogue change stamps.
 * Each public writer except StampCatalogue hands a lambda to write, which opens a Transaction,
 * gives the statements a Dialect for the connection's engine (its now(), cast, digit test and
 * locking clause), commits, and turns a DbError into false. StampCatalogue runs directly on the
 * caller's connection and transaction and lets DbError through to the caller.
 */
#include "services/writers.h"

#include "services/connections.h"
#include "services/session.h"

#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"

#include <algorithm>
#include <functional>

namespace bilu {
namespace {

// Runs a writer's statements in one transaction (a savepoint inside the caller's);
// every failure is swallowed after the rollback.
bool write(const QSqlDatabase &db, const std::function<void(const Dialect &)> &statements)
{
    // A closed connection gives false without touching the database.
    if (!db.isOpen())
        return false;
    try {
        // If an exception leaves this block before commit(), the transaction is not committed; the
        // header states that it rolls back.
        Transaction tx(db);
        statements(Dialect(engineOf(db)));
        tx.commit();
        return true;
    } catch (const DbError &) {
        return false;
    }
}

bool logLogin(const QSqlDatabase &db)
{
    const SessionState &s = Session();
    return write(db, [&](const Dialect &d) {
        // The time comes from the database clock through d.now(), pasted into the SQL text; the
        // user values are bound.
        execSql(db, QStringLiteral("INSERT INTO DLRZ (YHBH, dlrq, YHMC, DLIP) VALUES (?, %1, ?, ?)").arg(d.now()),
                {s.CurrentUserNo, s.CurrentUserName, s.LocalIP});
    });
}

void stampDictionary(const QSqlDatabase &db, const Dialect &d)
{
    // Moves zdxx_ver of the current user's row only.
    execSql(db, QStringLiteral("UPDATE xtyhcs SET zdxx_ver = %1 WHERE yhbh = ?").arg(d.now()), {Session().CurrentUserNo});
}

void insertItem(const QSqlDatabase &db, const Dialect &d, const QString &code, const QString &item, const QString &text)
{
    execSql(db, QStringLiteral("INSERT INTO zdxx (zdbh, lbbh, lbmc, yhbh, cjsj) VALUES (?, ?, ?, ?, %1)").arg(d.now()),
            {code, item, text, Session().CurrentUserNo});
}

} // namespace

bool LogLoginServer()
{
    return logLogin(GetServerConnection());
}

bool LogLoginLocal()
{
    return logLogin(GetLocalConnection());
}

bool UpdateUserParams(const QList<std::pair<QString, QString>> &assignments)
{
    static const QStringList writable = {QStringLiteral("fontName"), QStringLiteral("fontsize"),
                                         QStringLiteral("underline"), QStringLiteral("colorsplit")};
    QStringList sets;
    QVariantList values;
    // Names are trimmed and compared without case. The spelling from writable, not the caller's,
    // goes into the SQL text; for example " FONTSIZE " becomes "fontsize = ?".
    for (const auto &[column, value] : assignments) {
        const QString name = column.trimmed();
        const auto known = std::find_if(writable.cbegin(), writable.cend(), [&](const QString &w) {
            return w.compare(name, Qt::CaseInsensitive) == 0;
        });
        // One unknown column refuses the whole call before any database access.
        if (known == writable.cend())
            return false;
        sets << *known + QStringLiteral(" = ?");
        values << value;
    }
    // An empty assignment list also returns false.
    if (sets.isEmpty())
        return false;
    // The user number is bound last and fills the WHERE placeholder.
    values << Session().CurrentUserNo;
    const QSqlDatabase db = GetServerConnection();
    return write(db, [&](const Dialect &d) {
        const QString sql = QStringLiteral("UPDATE xtyhcs SET %1, xtcs_ver = %2 WHERE yhbh = ?").arg(sets.join(QStringLiteral(", ")), d.now());
        // Zero updated rows throws, so write rolls back and returns false.
        if (execCount(db, sql, values) == 0)
            throw DbError(QStringLiteral("no parameter row for the user"));
    });
}

bool AddDictItem(const QString &code, const QString &text)
{
    const QSqlDatabase db = GetServerConnection();
    return write(db, [&](const Dialect &d) {
        // Drawn inside the transaction, with the list's rows locked, so two writers never
        // take the same code; numeric, so "10" follows "9".
        const QVariant highest = selectValue(db,
                                             QStringLiteral("SELECT MAX(%1) FROM zdxx WHERE zdbh = ? AND %2%3")
                                                 .arg(d.castInteger(QStringLiteral("lbbh")), d.isDigits(QStringLiteral("lbbh")),
                                                      d.forUpdate()),
                                             {code});
        // No digit-only code gives "01". Otherwise codes are not zero-padded: after "01" comes
        // "2".
        const QString item = highest.isNull() ? QStringLiteral("01") : QString::number(highest.toLongLong() + 1);
        // The user's rows with the same text are removed first, so adding a text again moves it to
        // the new code.
        execSql(db, QStringLiteral("DELETE FROM zdxx WHERE zdbh = ? AND lbmc = ? AND yhbh = ?"),
                {code, text, Session().CurrentUserNo});
        insertItem(db, d, code, item, text);
        stampDictionary(db, d);
    });
}

void StampCatalogue(const QSqlDatabase &db, Catalogue catalogue, const QString &saver, const QString &owner,
                    bool seenByOthers)
{
    QString column;
    switch (catalogue) {
    case Catalogue::QuestionTemplates: column = QStringLiteral("thmb_ver"); break;
    case Catalogue::ExportTemplates: column = QStringLiteral("dcmb_ver"); break;
    case Catalogue::ReportTemplates: column = QStringLiteral("cbmb_ver"); break;
    case Catalogue::Laws: column = QStringLiteral("flfg_ver"); break;
    }
    const QString stamp = QStringLiteral("UPDATE xtyhcs SET %1 = %2").arg(column, Dialect(engineOf(db)).now());
    // seenByOthers updates every user's row (no WHERE). Otherwise only the saver's and owner's
    // rows are updated; when both are the same user, one row is updated.
    if (seenByOthers)
        execSql(db, stamp);
    else
        execSql(db, stamp + QStringLiteral(" WHERE yhbh = ? OR yhbh = ?"), {saver, owner});
}

} // namespace bilu
