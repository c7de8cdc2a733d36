#pragma once

#include "platform/db/dialect.h"
#include "platform/db/sql.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace bilu {

// The logged-in user adding a register row: the row keeps who added it.
struct RegisterUser
{
    QString userNo;
    QString deptNo;  // CurrentDeptNo: the network numbers' department
    QString adminNo; // UnitInfo.AdminNo: the standalone numbers' prefix

};

// One column's value of a register row.
struct ColumnValue
{
    QString column;
    QVariant value; // text, a QDate, or null
};
using RowValues = QList<ColumnValue>;

// A register of inspected parties (persons RYXX, enterprises QYXX): rows keyed by a
// number of the edition's series, one row per value of a unique column. The register is
// shared: every officer who may open it changes and deletes any row; YHBH keeps who added it.
class RegisterTable
{
public:
    struct Description
    {
        QString table;         // "RYXX"
        QString keyColumn;     // "RYBH"
        QString uniqueColumn;  // "thdx_sfzm": one row per value (letter case ignored)
        QString networkPrefix; // letters before the network series ("QY")
        QString word;          // the row's name in messages ("人员")
    };
    static constexpr int SerialWidth = 6;

    RegisterTable(Description description, QSqlDatabase db, EditionKind edition);

    const Description &description() const { return m_description; }

    // The number series of a new row: the network prefix, the department and the
    // database's date "yyyyMMdd" (network), or the administrative-division number
    // (standalone), as the person numbers are made.
    QString numberSeries(const RegisterUser &user, const QString &today) const;

    // Adds a row owned by the user under the next number of its series, unless a row with
    // that value of the unique column exists: then nothing is written and the result is
    // empty. The check and the insert run in one transaction that other additions to the
    // table wait for, so two stations adding one value leave one row. Returns the new
    // number; raises Error (DbError for the database) and writes nothing on failure.
    QString add(const RowValues &values, const QString &uniqueValue, const RegisterUser &user);

    // Writes the values and the change time into the row with that number. Raises Error
    // when no row has it, DbError when a statement fails.
    void change(const QString &number, const RowValues &values);

    // Deletes the row with that number; raises as change does.
    void remove(const QString &number);

private:
    Description m_description;
    QSqlDatabase m_db;
    SqlStatements m_sql;
    EditionKind m_edition;
    Dialect m_dialect;
};

} // namespace bilu
