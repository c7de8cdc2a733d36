#pragma once

#include "platform/db/dialect.h"
#include "platform/db/sql.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace bilu {

// Bilu's schema, one source for both engines. Table names are spelled as the screen that
// owns the table spells them (YHXX, xtyhcs, ...): MariaDB compares table names by case
// on Linux, so every statement must use exactly these spellings.
namespace schema {

enum class Type {
    Id,         // auto-number row key
    Text,       // short text (length = characters)
    LongText,   // unlimited text
    Integer,
    Real,
    Date,       // stored as "yyyy-MM-dd" in SQLite
    DateTime,   // stored as "yyyy-MM-dd hh:mm:ss" in SQLite
    ChangeTime, // last change, kept by the database on every insert and update
    Blob,
};

// Which databases hold a table or a column.
enum class In { Both, Network, Standalone };

struct Column
{
    Column(QString name_, Type type_ = Type::Text, int length_ = 0, QString defaultValue_ = QString(), In in_ = In::Both)
        : name(std::move(name_)), type(type_), length(length_), defaultValue(std::move(defaultValue_)), in(in_)
    {
    }

    QString name;
    Type type = Type::Text;
    int length = 0;
    QString defaultValue; // an SQL literal ('1', '''') or empty for none
    In in = In::Both;
};

struct Index
{
    QStringList columns;
    bool unique = false;
};

struct Table
{
    Table(QString name_, QList<Column> columns_, QList<Index> indexes_ = {}, In in_ = In::Both)
        : name(std::move(name_)), columns(std::move(columns_)), indexes(std::move(indexes_)), in(in_)
    {
    }

    QString name;
    QList<Column> columns;
    QList<Index> indexes;
    In in = In::Both;

    bool has(const QString &column) const;
};

// The name of a table's index on these columns ("ix_blxx_yhbh_thkssj").
QString IndexName(const QString &table, const QStringList &columns);

// The columns of the index that a record table's lists read through: the owner, the row
// key, the number, the start and end times and the columns the lists search by text; so
// a list's condition and order are served from the index alone, reading only the owner's
// entries. Empty for a table without such an index.
QStringList RecordListIndexColumns(const QString &table);

// Every table of the program.
const QList<Table> &tables();
const Table *findTable(const QString &name);

// The statements that create a table with its indexes (and, in SQLite, its change-time
// triggers) for an edition.
QStringList createStatements(const Table &table, Engine engine, EditionKind edition);

struct Outcome
{
    QStringList createdTables;
    QStringList addedColumns; // "table.column"
};

// Raised by ensure() when the database differs from this program's schema and the
// account may not create or alter tables (servers usually run with data-only accounts).
// It names what is missing; with nothing missing only the recorded version differs.
class SchemaRightsError : public DbError
{
public:
    SchemaRightsError(const DbError &refusal, QStringList missingTables, QStringList missingColumns)
        : DbError(refusal), m_missingTables(std::move(missingTables)), m_missingColumns(std::move(missingColumns))
    {
    }
    const QStringList &missingTables() const { return m_missingTables; }
    const QStringList &missingColumns() const { return m_missingColumns; } // "table.column"

private:
    QStringList m_missingTables;
    QStringList m_missingColumns;
};

// Creates the missing tables, columns and indexes of the edition's schema. The recorded
// schema fingerprint is read with a plain query first: a database whose fingerprint
// matches is left untouched, so an account with data rights only can use it. Must run
// outside any transaction (MariaDB commits DDL at once). Raises SchemaRightsError when
// changes are due and the account may not make them, DbError for other failures.
Outcome ensure(const QSqlDatabase &db, EditionKind edition);

// Notes the program keeps in a database beside its schema fingerprint, one name each (at
// most 50 characters), such as the shipped rows it has once added. Raise DbError.
QStringList noteNames(const QSqlDatabase &db, const QString &prefix);
void addNotes(const QSqlDatabase &db, const QStringList &names);

} // namespace schema
} // namespace bilu
