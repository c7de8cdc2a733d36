#pragma once

#include "platform/db/dialect.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

#include <optional>

namespace bilu {

struct PersonBlockSpec;
class RecordSnapshot;

// The person register RYXX as the record editors use it: finding a person by ID number or
// person number, and writing the person of a record back.
class PersonRegister
{
public:
    PersonRegister(QSqlDatabase db, EditionKind edition);

    // The first register row with that ID number (letter case ignored). An empty number
    // identifies nobody.
    std::optional<QSqlRecord> findByIdNumber(const QString &idNumber) const;
    std::optional<QSqlRecord> findByNumber(const QString &personNumber) const;

    // Writes the person fields of a record: the row with the record's ID number, else the
    // bound row (set by a look-up or an earlier save), is updated and its change time set;
    // without either (or when the bound row is gone) a new person is inserted under the
    // next person number (and drewNumber, when given, is set). Runs inside the caller's
    // transaction. Returns the person number written. Raises DbError or Error.
    QString write(const PersonBlockSpec &spec, const RecordSnapshot &record, const QString &bound,
                  const QString &deptNo, const QString &adminNo, bool *drewNumber = nullptr) const;

    // The person number series of the edition: the department number and the date
    // (network), or the administrative-division number (standalone).
    QString numberPrefix(const QString &deptNo, const QString &adminNo) const;
    static constexpr int SerialWidth = 6;

private:
    QSqlDatabase m_db;
    EditionKind m_edition;
    Dialect m_dialect;
};

} // namespace bilu
