#include "records/editors/personregister.h"

#include "records/editors/kindspec.h"
#include "records/editors/recordnumbers.h"
#include "records/editors/recordsnapshot.h"

#include "core/clock.h"
#include "platform/db/sql.h"

namespace bilu {

namespace {
const QString Table = QStringLiteral("RYXX");
}

PersonRegister::PersonRegister(QSqlDatabase db, EditionKind edition)
    : m_db(std::move(db)), m_edition(edition),
      m_dialect(edition == EditionKind::Network ? Engine::MariaDb : Engine::Sqlite)
{
}

std::optional<QSqlRecord> PersonRegister::findByIdNumber(const QString &idNumber) const
{
    const QString id = idNumber.trimmed();
    if (id.isEmpty())
        return std::nullopt;
    return selectRow(m_db,
                     QStringLiteral("SELECT * FROM RYXX WHERE %1 ORDER BY id").arg(m_dialect.equalsNoCase(QStringLiteral("thdx_sfzm"))),
                     {id});
}

std::optional<QSqlRecord> PersonRegister::findByNumber(const QString &personNumber) const
{
    const QString number = personNumber.trimmed();
    if (number.isEmpty())
        return std::nullopt;
    return selectRow(m_db, QStringLiteral("SELECT * FROM RYXX WHERE RYBH = ? ORDER BY id"), {number});
}

QString PersonRegister::numberPrefix(const QString &deptNo, const QString &adminNo) const
{
    if (m_edition == EditionKind::Network)
        return deptNo + DatabaseToday(m_db, m_dialect);
    return adminNo;
}

QString PersonRegister::write(const PersonBlockSpec &spec, const RecordSnapshot &record, const QString &bound,
                              const QString &deptNo, const QString &adminNo, bool *drewNumber) const
{
    QStringList columns;
    QVariantList values;
    for (const PersonBlockSpec::Column &c : spec.columns) {
        columns << c.registerColumn;
        values << record.value(c.recordColumn);
    }

    QString number = bound;
    const RecordSnapshot::Field *id = record.field(spec.idObjectName);
    if (id) {
        if (const auto row = findByIdNumber(id->stored.toString()))
            number = fieldText(*row, QStringLiteral("RYBH")).trimmed();
    }
    if (!number.isEmpty()) {
        QStringList assignments;
        for (const QString &c : std::as_const(columns))
            assignments << c + QStringLiteral("=?");
        QVariantList bindings = values;
        bindings << currentDateTime() << number;
        const int rows = execCount(m_db,
                                   QStringLiteral("UPDATE RYXX SET %1,GXSJ=? WHERE RYBH=?").arg(assignments.join(u',')),
                                   bindings);
        if (rows > 0)
            return number;
    }

    if (drewNumber)
        *drewNumber = true;
    number = NextSerialNumber(m_db, m_dialect, Table, QStringLiteral("RYBH"), numberPrefix(deptNo, adminNo), SerialWidth);
    QVariantList bindings{number};
    bindings << values;
    execSql(m_db,
            QStringLiteral("INSERT INTO RYXX(RYBH,%1) VALUES(?%2)")
                .arg(columns.join(u','), QStringLiteral(",?").repeated(columns.size())),
            bindings);
    return number;
}

} // namespace bilu
