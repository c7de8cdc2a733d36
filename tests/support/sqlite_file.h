#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

namespace bilu::test {

// A SQLite database file of a test's own, open on a connection of its own, closed and
// removed with the object. The file lies in a temporary folder unless a path is given.
class SqliteFile
{
public:
    explicit SqliteFile(const QString &path = QString());
    ~SqliteFile();
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(m_connection); }
    const QString &connectionName() const { return m_connection; }
    const QString &path() const { return m_path; }
    // Runs one statement; throws std::runtime_error with the database's message on failure.
    void exec(const QString &sql) const;

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_connection;
};

} // namespace bilu::test
