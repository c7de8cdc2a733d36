/*
 * Turns search criteria into one parameterized SELECT on a register table. Each counted criterion
 * adds a dialect LIKE term on an A.-prefixed column, with its pattern from likeContains. The terms
 * are joined with AND, and the rows come newest id first, cut by the dialect's limit clause.
 */
#include "parties/partysearch.h"

#include <QStringList>

namespace bilu {
namespace {

const QString All = QStringLiteral("全部");

// The search conditions of one query, each a LIKE term bound as a literal pattern.
class Conditions
{
public:
    explicit Conditions(const Dialect &dialect) : m_dialect(dialect) {}

    // A text term counts when it is not blank, and then matches as typed.
    void contains(const QString &column, const QString &typed)
    {
        if (!typed.trimmed().isEmpty())
            add(column, typed);
    }
    // A list's choice counts unless blank or "全部".
    void chosen(const QString &column, const QString &text)
    {
        // The check trims but the added text does not; PersonSearchSql trims the type itself,
        // while EnterpriseSearchSql passes industry and level as given.
        if (!text.trimmed().isEmpty() && text.trimmed() != All)
            add(column, text);
    }

    // With no term the WHERE is left out, giving for example "SELECT A.* FROM QYXX A ORDER BY A.id
    // DESC" plus the limit.
    BoundSql select(const QString &table, int rowLimit) const
    {
        QString sql = QStringLiteral("SELECT A.* FROM %1 A").arg(table);
        if (!m_terms.isEmpty())
            sql += QStringLiteral(" WHERE ") + m_terms.join(QStringLiteral(" AND "));
        return {sql + QStringLiteral(" ORDER BY A.id DESC") + m_dialect.limit(rowLimit), m_values};
    }

private:
    void add(const QString &column, const QString &text)
    {
        // Term and value are appended together, so the nth placeholder always takes the nth value.
        m_terms << m_dialect.like(QStringLiteral("A.") + column);
        m_values << likeContains(text);
    }

    // Held by reference: a Conditions must not outlive the dialect it was given.
    const Dialect &m_dialect;
    QStringList m_terms;
    QVariantList m_values;
};

} // namespace

BoundSql PersonSearchSql(const Dialect &dialect, const PersonCriteria &criteria)
{
    Conditions where(dialect);
    where.contains(QStringLiteral("THDX_XM"), criteria.name);
    where.contains(QStringLiteral("THDX_SFZM"), criteria.idNumber);
    where.contains(QStringLiteral("THDX_DW"), criteria.employer);
    where.chosen(QStringLiteral("RYLX"), criteria.type.trimmed());
    return where.select(QStringLiteral("RYXX"), criteria.rowLimit);
}

BoundSql EnterpriseSearchSql(const Dialect &dialect, const EnterpriseCriteria &criteria)
{
    Conditions where(dialect);
    where.contains(QStringLiteral("QYMC"), criteria.name);
    where.contains(QStringLiteral("QYFR"), criteria.legalPerson);
    where.chosen(QStringLiteral("SSHY"), criteria.industry);
    where.chosen(QStringLiteral("AQJB"), criteria.level);
    return where.select(QStringLiteral("QYXX"), criteria.rowLimit);
}

} // namespace bilu
