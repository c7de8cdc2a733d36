#pragma once

#include "platform/db/dialect.h"

#include <QSqlRecord>
#include <QString>

#include <optional>

namespace bilu {

struct PersonBlockDescription;
class SqlStatements;
class RecordSnapshot;

// The person register RYXX as the record editors use it: finding a person by ID number or
// person number, and writing the person of a record back.
class PersonRegister
{
public:
    // Runs its statements through sql (the caller's connection and transaction).
    PersonRegister(SqlStatements &sql, EditionKind edition);

    // The first register row with that ID number (letter case ignored). An empty number
    // identifies nobody.
    std::optional<QSqlRecord> findByIdNumber(const QString &idNumber) const;
    std::optional<QSqlRecord> findByNumber(const QString &personNumber) const;

    // Whether a save writes the record's person to the register: always, or, where the
    // kind requires it, only with an ID number.
    static bool keeps(const PersonBlockDescription &description, const RecordSnapshot &record);

    // The person a record's fields belong to: the row with the record's ID number, else
    // the bound one (set by a look-up or an earlier save); empty for a new person.
    QString personOf(const PersonBlockDescription &description, const RecordSnapshot &record, const QString &bound) const;

    // Takes, for a record with an ID number, the lock the person register's additions take
    // before their duplicate check, until the caller's transaction ends: two stations saving
    // a new person with one ID number then make one row, not two. Call it first in the
    // transaction, before any number is drawn, so every writer takes the locks in one order.
    // Raises NumberSeriesMissing at the lock's first use (RunDrawingNumbers makes it).
    void lockIdCheck(const PersonBlockDescription &description, const RecordSnapshot &record) const;

    // Writes the person fields of a record into that person's row, setting its change
    // time; for none (or when the row is gone) a new person is inserted under the next
    // number of the series, owned by `owner` (and drewNumber, when given, is set). Runs
    // inside the caller's transaction. Returns the person number written. Raises DbError
    // or Error.
    QString write(const PersonBlockDescription &description, const RecordSnapshot &record, const QString &person,
                  const QString &series, const QString &owner, bool *drewNumber = nullptr) const;

    // The person number series of an edition: the department number and the database's
    // date "yyyyMMdd" (network), or the administrative-division number (standalone).
    static QString numberSeries(EditionKind edition, const QString &deptNo, const QString &adminNo,
                                const QString &today);
    static constexpr int SerialWidth = 6;

private:
    SqlStatements &m_sql;
    EditionKind m_edition;
    Dialect m_dialect;
};

} // namespace bilu
