#pragma once

#include <QSqlDatabase>
#include <QString>

namespace bilu {

// A unit of work on one connection. The outermost Transaction on a connection begins a
// real transaction; a Transaction made while another is open on the same connection
// becomes a savepoint inside it, so a writer that runs in its own transaction can also
// run inside its caller's (Qt does not nest transactions, and MariaDB's START
// TRANSACTION would silently commit the open one). Destroying a Transaction that was not
// committed rolls its work back (to the savepoint when nested). Open every transaction
// through this class, never with QSqlDatabase::transaction.
class Transaction
{
public:
    // Raises DbError when the connection is not open or the begin fails.
    explicit Transaction(const QSqlDatabase &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Raises DbError when the commit (or the release of the savepoint) fails; the work
    // is then rolled back.
    void commit();
    void rollback();

    bool isNested() const { return m_depth > 1; }
    // True while a Transaction is open on the connection.
    static bool isActive(const QSqlDatabase &db);

private:
    void finish();

    QSqlDatabase m_db;
    QString m_connection;
    int m_depth = 0;
    bool m_open = false;
};

} // namespace bilu
