/*
 * Builds the placeholder-to-text table that a report document is filled with. SessionReportUnit
 * gathers the unit texts from the session and the system info, ReportEnterprise reads the
 * enterprise's QYXX row, and ReportReplacements combines both with a given day. The enterprise
 * placeholders all come from one table, and each has its own blank widths, so a blank column or a
 * missing row still puts spaces into the document.
 */
#include "parties/reports/reportfill.h"

#include "platform/db/sql.h"
#include "services/session.h"
#include "services/systeminfo.h"

namespace bilu {
namespace {

// An enterprise placeholder, its column, and its blanks for an empty column and for no
// enterprise row.
struct EnterpriseField
{
    const char *placeholder;
    const char *column;
    int blanksWhenEmpty;
    int blanksWithoutRow;
    bool date = false;
};

// Each entry's placeholder is set from its column. The first count is used when the column is
// blank or its date is invalid, and the second when no row was found. For #QYDZ, a blank column
// gives an empty text and no row gives three spaces.
const EnterpriseField EnterpriseFields[] = {
    {"#QYMC", "QYMC", 4, 7},
    {"#DJRQ", "DJRQ", 7, 7, true},
    {"#CLRQ", "CLRQ", 7, 7, true},
    {"#SSHY", "SSHY", 3, 7},
    {"#JJLX", "JJLX", 3, 3},
    {"#QYDZ", "QYDZ", 0, 3},
    {"#AQJB", "AQJB", 3, 3},
    {"#QYFR", "QYFR", 7, 3},
    {"#FR_LXDH", "QYFR_LXDH", 7, 3},
    {"#FR_ZW", "QYFR_ZW", 3, 3},
    {"#JGDM", "JGDM", 3, 7},
    {"#ZGRS", "ZGRS", 3, 3},
    {"#TSGZRS", "TSGZRS", 3, 0},
    {"#AQGLJG", "AQGLJG", 3, 3},
    {"#JG_RS", "AQGLJG_RS", 7, 3},
    {"#JG_LXDH", "AQGLJG_LXDH", 3, 7},
    {"#AQJG_FZR", "AQJG_FZR", 3, 7},
    {"#JG_FZRDH", "AQJG_FZRDH", 7, 4},
    {"#JG_FZRGZNX", "AQJG_FZRGZNX", 7, 4},
};

QString blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

QString enterpriseValue(const QSqlRecord &row, const EnterpriseField &field)
{
    const QString column = QString::fromLatin1(field.column);
    if (field.date) {
        // When the stored value gives no valid day, the entry's blanks are used instead.
        const QDate day = storedMoment(row.value(column)).date();
        return day.isValid() ? DocumentDate(day) : blanks(field.blanksWhenEmpty);
    }
    const QString text = fieldText(row, column).trimmed();
    return text.isEmpty() ? blanks(field.blanksWhenEmpty) : text;
}

} // namespace

QString DocumentDate(const QDate &date)
{
    // Month 3 and day 5 are written as 3 and 5, without zero padding.
    return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

ReportUnit SessionReportUnit()
{
    const SessionState &s = Session();
    return {s.UnitInfo.UnitName, s.UnitInfo.UnitShortName, s.PrintLayout.dwmc1, SystemInfo().UnitFullName};
}

std::optional<QSqlRecord> ReportEnterprise(const QSqlDatabase &db, const QString &QYBH)
{
    // An empty number never reaches the database.
    if (QYBH.isEmpty())
        return std::nullopt;
    return selectRow(db, QStringLiteral("SELECT * FROM QYXX WHERE QYBH = ?"), {QYBH});
}

office::Replacements ReportReplacements(const ReportUnit &unit, const std::optional<QSqlRecord> &enterprise,
                                        const QDate &today)
{
    office::Replacements r;
    r.set(QStringLiteral("#yyyymmdd"), DocumentDate(today));
    r.set(QStringLiteral("#DWMC"), unit.UnitName);
    r.set(QStringLiteral("#DWJC"), unit.UnitShortName);
    r.set(QStringLiteral("#BADW"), unit.UnitShortName);
    r.set(QStringLiteral("#DW1"), unit.dwmc1.trimmed());
    r.set(QStringLiteral("#DWQC"), unit.UnitFullName);
    r.set(QStringLiteral("#DW"), unit.UnitName);
    // All 19 table placeholders are set whether or not a row exists, so the result always holds 26
    // placeholders.
    for (const EnterpriseField &field : EnterpriseFields) {
        const QString placeholder = QString::fromLatin1(field.placeholder);
        r.set(placeholder, enterprise ? enterpriseValue(*enterprise, field) : blanks(field.blanksWithoutRow));
    }
    return r;
}

} // namespace bilu
