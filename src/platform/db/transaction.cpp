/*
 * Opens either a real transaction or a savepoint on a connection, depending on how many
 * Transactions are already open on it in this thread. The per-thread depth map, keyed by
 * connection name, is shared by every instance. The constructor raises the depth; commit and
 * rollback reach finish, which lowers it and drops the entry once it falls to zero.
 */
#include "platform/db/transaction.h"

#include "platform/db/sql.h"

#include <QHash>
#include <QSqlError>

namespace bilu {
namespace {

// Open transactions per connection name, per thread (a connection is used by the thread
// that opened it).
QHash<QString, int> &depths()
{
    thread_local QHash<QString, int> map;
    return map;
}

QString savepointName(int depth)
{
    // Depth 2 gives "bilu_sp2"; each nesting level has its own name, so releasing one level leaves
    // the outer savepoints in place.
    return QStringLiteral("bilu_sp%1").arg(depth);
}

} // namespace

Transaction::Transaction(const QSqlDatabase &db) : m_db(db), m_connection(db.connectionName())
{
    if (!db.isValid() || !db.isOpen())
        throw DbError(QStringLiteral("数据库未连接"));
    int &depth = depths()[m_connection];
    if (depth == 0) {
        if (!m_db.transaction())
            throw DbError(m_db.lastError().text());
    } else {
        // The savepoint is named for the depth this instance is about to take (depth 1 open gives
        // bilu_sp2), the same name commit and rollback later build from m_depth.
        execSql(m_db, QStringLiteral("SAVEPOINT ") + savepointName(depth + 1));
    }
    m_depth = ++depth;
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open)
        rollback();
}

void Transaction::finish()
{
    m_open = false;
    int &depth = depths()[m_connection];
    // Sets the depth to one below this instance's level instead of decrementing, so finishing an
    // outer Transaction also drops the count of any inner one still open.
    depth = m_depth - 1;
    if (depth <= 0)
        depths().remove(m_connection);
}

void Transaction::commit()
{
    if (!m_open)
        throw DbError(QStringLiteral("事务已结束"));
    if (m_depth == 1) {
        if (!m_db.commit()) {
            const QString text = m_db.lastError().text();
            // Rolls back while still open, so the depth is lowered before the error leaves commit.
            rollback();
            throw DbError(text);
        }
        finish();
        return;
    }
    try {
        execSql(m_db, QStringLiteral("RELEASE SAVEPOINT ") + savepointName(m_depth));
    } catch (const DbError &) {
        rollback();
        throw;
    }
    finish();
}

void Transaction::rollback()
{
    if (!m_open)
        return;
    if (m_depth == 1) {
        m_db.rollback();
    } else {
        try {
            execSql(m_db, QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepointName(m_depth));
            execSql(m_db, QStringLiteral("RELEASE SAVEPOINT ") + savepointName(m_depth));
        } catch (const DbError &) {
            // The outer transaction learns of it when its own statements or commit fail.
        }
    }
    finish();
}

bool Transaction::isActive(const QSqlDatabase &db)
{
    return depths().value(db.connectionName(), 0) > 0;
}

} // namespace bilu
