#include "parties/reports/reportquery.h"

#include <QStringList>

namespace bilu {
namespace {

// Every column of WSBG the grids show or the screens act on.
const QString ReportColumns =
    QStringLiteral("B.id, B.XH, B.QYBH, B.WJM, B.WH, B.BZ, B.CJSJ, B.YHBH");

QString dayText(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

BoundSql EnterpriseReportsSql(const QString &QYBH)
{
    return {QStringLiteral("SELECT ") + ReportColumns + QStringLiteral(" FROM WSBG B WHERE B.QYBH = ? ORDER BY B.id DESC"),
            {QYBH}};
}

BoundSql ReportSearchSql(const Dialect &dialect, const ReportCriteria &criteria)
{
    QStringList terms{QStringLiteral("A.QYBH = B.QYBH")};
    QVariantList values;
    const auto contains = [&](const QString &column, const QString &typed) {
        if (typed.trimmed().isEmpty())
            return;
        terms << dialect.like(column);
        values << likeContains(typed);
    };
    contains(QStringLiteral("B.WJM"), criteria.name);
    contains(QStringLiteral("B.WH"), criteria.number);
    // The day of CJSJ as a range on the column itself, the same in both engines: a bare
    // date sorts before every time of its day (as text in SQLite, as a value in MariaDB).
    if (criteria.from) {
        terms << QStringLiteral("B.CJSJ >= ?");
        values << dayText(*criteria.from);
    }
    if (criteria.to) {
        terms << QStringLiteral("B.CJSJ < ?");
        values << dayText(criteria.to->addDays(1));
    }
    return {QStringLiteral("SELECT ") + ReportColumns + QStringLiteral(", A.QYMC, A.QYFR FROM WSBG B, QYXX A WHERE ")
                + terms.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY B.id DESC") + dialect.limit(criteria.rowLimit),
            values};
}

} // namespace bilu
