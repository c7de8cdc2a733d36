/*
 * Reads and writes the person register (table RYXX) behind a record's person block. Look-ups go
 * either by the trimmed ID number, compared without case through the edition's SQL dialect
 * (MariaDB on the network, SQLite standalone), or by the person number RYBH; when several rows
 * match, the one with the lowest id is taken. personOf() finds the person a record belongs to, and
 * write() either updates that person's row or inserts a new one under a number drawn in the series
 * that numberSeries() names.
 */
#include "records/editors/personregister.h"

#include "platform/db/serialnumber.h"
#include "records/editors/kinddescription.h"
#include "records/editors/recordsnapshot.h"

#include "core/clock.h"
#include "platform/db/sql.h"

namespace bilu {

namespace {
const QString Table = QStringLiteral("RYXX");
// The register's duplicate check runs on this column, under its DuplicateCheckLock.
const QString IdColumn = QStringLiteral("thdx_sfzm");
}

PersonRegister::PersonRegister(SqlStatements &sql, EditionKind edition)
    : m_sql(sql), m_edition(edition),
      m_dialect(edition == EditionKind::Network ? Engine::MariaDb : Engine::Sqlite)
{
}

std::optional<QSqlRecord> PersonRegister::findByIdNumber(const QString &idNumber) const
{
    const QString id = idNumber.trimmed();
    // A blank ID number matches nobody, rather than every row whose column is empty.
    if (id.isEmpty())
        return std::nullopt;
    return m_sql.selectRow(QStringLiteral("SELECT * FROM RYXX WHERE %1 ORDER BY id").arg(m_dialect.equalsNoCase(IdColumn)),
                     {id});
}

std::optional<QSqlRecord> PersonRegister::findByNumber(const QString &personNumber) const
{
    const QString number = personNumber.trimmed();
    if (number.isEmpty())
        return std::nullopt;
    return m_sql.selectRow(QStringLiteral("SELECT * FROM RYXX WHERE RYBH = ? ORDER BY id"), {number});
}

QString PersonRegister::numberSeries(EditionKind edition, const QString &deptNo, const QString &adminNo,
                                     const QString &today)
{
    // Network numbers run per department and day (the department number, then today's text);
    // standalone ones follow the administrative number alone.
    return edition == EditionKind::Network ? deptNo + today : adminNo;
}

QString PersonRegister::personOf(const PersonBlockDescription &description, const RecordSnapshot &record, const QString &bound) const
{
    // The register row found by the record's ID number wins over the bound person number; without
    // an ID field or a match, bound is returned unchanged, possibly empty.
    if (const RecordSnapshot::Field *id = record.field(description.idObjectName)) {
        if (const auto row = findByIdNumber(id->stored.toString()))
            return fieldText(*row, QStringLiteral("RYBH")).trimmed();
    }
    return bound;
}

bool PersonRegister::keeps(const PersonBlockDescription &description, const RecordSnapshot &record)
{
    // Without the requirement every record keeps its person; with it, a record whose ID field is
    // missing or blank does not.
    if (!description.idNumberRequired)
        return true;
    const RecordSnapshot::Field *id = record.field(description.idObjectName);
    return id && !id->stored.toString().trimmed().isEmpty();
}

void PersonRegister::lockIdCheck(const PersonBlockDescription &description, const RecordSnapshot &record) const
{
    const RecordSnapshot::Field *id = record.field(description.idObjectName);
    // Blank IDs take no lock, since findByIdNumber matches nothing for them.
    if (id && !id->stored.toString().trimmed().isEmpty())
        LockNumberSeries(m_sql, DuplicateCheckLock(Table, IdColumn, id->stored.toString()));
}

QString PersonRegister::write(const PersonBlockDescription &description, const RecordSnapshot &record, const QString &person,
                              const QString &series, const QString &owner, bool *drewNumber) const
{
    QStringList columns;
    QVariantList values;
    for (const PersonBlockDescription::Column &c : description.columns) {
        columns << c.registerColumn;
        values << record.value(c.recordColumn);
    }
    // An existing person number is tried first: its row gets the block's columns and GXSJ set to
    // now, with bindings in SET order (values, then the time, then RYBH).
    if (!person.isEmpty()) {
        QStringList assignments;
        for (const QString &c : std::as_const(columns))
            assignments << c + QStringLiteral("=?");
        QVariantList bindings = values;
        bindings << currentDateTime() << person;
        const int rows = m_sql.execCount(QStringLiteral("UPDATE RYXX SET %1,GXSJ=? WHERE RYBH=?").arg(assignments.join(u',')),
                                   bindings);
        // When no row has that number, or person is empty, control falls through to inserting a
        // new person.
        if (rows > 0)
            return person;
    }

    // drewNumber, when given, is set only on this path and is left untouched after an update.
    if (drewNumber)
        *drewNumber = true;
    // The number is drawn in the series with width SerialWidth; the insert writes RYBH, the owner
    // into YHBH, then the block's columns, and does not set GXSJ.
    const QString number = DrawSeriesNumber(m_sql, m_dialect, Table, QStringLiteral("RYBH"), series, SerialWidth);
    QVariantList bindings{number, owner};
    bindings << values;
    m_sql.execCount(QStringLiteral("INSERT INTO RYXX(RYBH,YHBH,%1) VALUES(?,?%2)")
                .arg(columns.join(u','), QStringLiteral(",?").repeated(columns.size())),
            bindings);
    return number;
}

} // namespace bilu
