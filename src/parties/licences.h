#pragma once

#include "parties/registertable.h"

#include <QSqlDatabase>
#include <QString>

namespace bilu {

// The licences and certificates of the enterprises (QYXX_ZZXX). Any officer who may open
// the register adds, changes or deletes the licences of any enterprise; each change is one
// statement of its own, written at once.
class LicenceTable
{
public:
    explicit LicenceTable(QSqlDatabase db);

    // The licences of an enterprise, newest first.
    static QString listSql();

    // Adds an empty licence row to the enterprise and returns its id.
    qlonglong append(const QString &enterprise);
    // Writes the values (ZZBH, ZZMC, QFRQ, DQRQ, SFYX, BZ) into the licence row.
    void change(qlonglong id, const QString &enterprise, const RowValues &values);
    void remove(qlonglong id, const QString &enterprise);

private:
    // "QYBH IN (...)": the enterprise, when it is in the register.
    static QString enterpriseCondition(const QString &enterprise, QVariantList &bindings);

    QSqlDatabase m_db;
};

} // namespace bilu
