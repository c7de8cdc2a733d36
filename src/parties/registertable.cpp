/*
 * Writes rows of a register table, with statements built from its Description and an SQL dialect
 * picked by edition: MariaDb for network, Sqlite otherwise. add draws the next key number of the
 * user's series and inserts the row under a per-value lock after a duplicate check. change updates
 * a row by key and stamps GXSJ, and remove deletes by key. Both raise Error when no row has the
 * number.
 */
#include "parties/registertable.h"

#include "records/editors/personregister.h"

#include "core/clock.h"
#include "platform/db/serialnumber.h"
#include "platform/db/transaction.h"

namespace bilu {

RegisterTable::RegisterTable(Description description, QSqlDatabase db, EditionKind edition)
    : m_description(std::move(description)), m_db(db), m_sql(db), m_edition(edition),
      m_dialect(edition == EditionKind::Network ? Engine::MariaDb : Engine::Sqlite)
{
}

QString RegisterTable::numberSeries(const RegisterUser &user, const QString &today) const
{
    const QString series = PersonRegister::numberSeries(m_edition, user.deptNo, user.adminNo, today);
    // Only the network series gets the table's prefix, so two network registers draw from
    // different series.
    return m_edition == EditionKind::Network ? m_description.networkPrefix + series : series;
}

QString RegisterTable::add(const RowValues &values, const QString &uniqueValue, const RegisterUser &user)
{
    // The key and YHBH come first, so the bindings below must start with the drawn number and the
    // user number, then follow the values in the same order.
    QStringList columns{m_description.keyColumn, QStringLiteral("YHBH")};
    for (const ColumnValue &v : values)
        columns << v.column;
    const QString insert = QStringLiteral("INSERT INTO %1(%2) VALUES(?%3)")
                               .arg(m_description.table, columns.join(u','), QStringLiteral(",?").repeated(columns.size() - 1));
    const QString exists = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                               .arg(m_description.table, m_dialect.equalsNoCase(m_description.uniqueColumn));
    // What needs no lock comes first: the table's additions queue only for the writes.
    const QString today = DatabaseToday(m_sql, m_dialect);
    QString number;
    RunDrawingNumbers(m_sql, m_dialect, [&](bool &drewNumber) {
        // Each call of the body starts with an empty number, so a call that returns early leaves
        // the result empty.
        number.clear();
        Transaction transaction(m_db);
        // Every addition of this value (and every record save naming it) takes this lock
        // before it looks: the check then sees the rows of every such write that went before.
        LockNumberSeries(m_sql, DuplicateCheckLock(m_description.table, m_description.uniqueColumn, uniqueValue));
        if (m_sql.selectValue(exists, {uniqueValue}).toInt() > 0)
            return;
        drewNumber = true;
        const QString drawn = DrawSeriesNumber(m_sql, m_dialect, m_description.table, m_description.keyColumn,
                                               numberSeries(user, today), SerialWidth);
        QVariantList bindings{drawn, user.userNo};
        for (const ColumnValue &v : values)
            bindings << v.value;
        m_sql.execCount(insert, bindings);
        transaction.commit();
        // Set only after the commit, so a failed insert or commit never returns a number.
        number = drawn;
    });
    return number;
}

void RegisterTable::change(const QString &number, const RowValues &values)
{
    QStringList assignments;
    QVariantList bindings;
    for (const ColumnValue &v : values) {
        assignments << v.column + QStringLiteral("=?");
        bindings << v.value;
    }
    // GXSJ is bound after the values, and the number comes last to match the WHERE placeholder.
    assignments << QStringLiteral("GXSJ=?");
    bindings << currentDateTime() << number;
    if (m_sql.execCount(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(m_description.table, assignments.join(u','), m_description.keyColumn),
                        bindings)
        == 0)
        throw Error(QStringLiteral("%1%2不存在，未能保存").arg(m_description.word, number));
}

void RegisterTable::remove(const QString &number)
{
    if (m_sql.execCount(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_description.table, m_description.keyColumn), {number}) == 0)
        throw Error(QStringLiteral("%1%2不存在，未能删除").arg(m_description.word, number));
}

} // namespace bilu
