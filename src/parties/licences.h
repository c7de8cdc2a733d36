#pragma once

#include "parties/registertable.h"

#include <QSqlDatabase>
#include <QString>

namespace bilu {

// The licences and certificates of the enterprises (QYXX_ZZXX). Only the user who added
// an enterprise (or admin) adds, changes or deletes its licences; each change is one
// statement of its own, written at once.
class LicenceTable
{
public:
    explicit LicenceTable(QSqlDatabase db);

    // The licences of an enterprise, newest first.
    static QString listSql();

    // Adds an empty licence row to the enterprise and returns its id.
    qlonglong append(const QString &enterprise, const RegisterUser &user);
    // Writes the values (ZZBH, ZZMC, QFRQ, DQRQ, SFYX, BZ) into the licence row.
    void change(qlonglong id, const QString &enterprise, const RowValues &values, const RegisterUser &user);
    void remove(qlonglong id, const QString &enterprise, const RegisterUser &user);

private:
    // "QYBH IN (...)": the enterprise, when the user may change it.
    QString enterpriseCondition(const QString &enterprise, const RegisterUser &user, QVariantList &bindings) const;

    QSqlDatabase m_db;
};

} // namespace bilu
