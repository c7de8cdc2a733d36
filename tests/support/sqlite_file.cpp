/*
 * Gives each test its own SQLite file on its own named connection, throwing std::runtime_error
 * when opening or a statement fails; the destructor closes the connection and drops its name.
 */
#include "support/sqlite_file.h"

#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <stdexcept>

namespace bilu::test {

SqliteFile::SqliteFile(const QString &path)
{
    static std::atomic<int> serial{0};
    m_connection = QStringLiteral("test_sqlite_%1").arg(++serial);
    // m_dir is declared before m_path, so the temporary folder already exists when its path is
    // taken here.
    m_path = path.isEmpty() ? m_dir.filePath(QStringLiteral("local.db")) : path;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_path);
    if (!db.open())
        throw std::runtime_error("cannot open " + m_path.toStdString() + ": " + db.lastError().text().toStdString());
}

SqliteFile::~SqliteFile()
{
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

void SqliteFile::exec(const QString &sql) const
{
    QSqlQuery query(db());
    if (!query.exec(sql))
        throw std::runtime_error(sql.toStdString() + ": " + query.lastError().text().toStdString());
}

} // namespace bilu::test
