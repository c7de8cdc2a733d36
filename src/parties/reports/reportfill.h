#pragma once

#include "platform/office/replacements.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

#include <optional>

namespace bilu {

// The unit texts a report is filled with.
struct ReportUnit
{
    QString UnitName;      // UnitInfo.UnitName
    QString UnitShortName; // UnitInfo.UnitShortName
    QString dwmc1;         // PrintLayout.dwmc1, the second unit line
    QString UnitFullName;  // SystemInfo.UnitFullName
};

// The unit texts of the logged-in session.
ReportUnit SessionReportUnit();

// The enterprise row of a number (QYXX); nullopt for an empty number or one the register
// does not hold. Raises DbError.
std::optional<QSqlRecord> ReportEnterprise(const QSqlDatabase &db, const QString &QYBH);

// The report placeholders with their values: today's date, the unit texts as they stand,
// the enterprise's columns trimmed (dates as "yyyy年m月d日"), and the blank texts of an
// empty column or of no enterprise at all. "#DW1" is empty without a second unit line.
// Replaced in one pass, the longest placeholder first, letter case ignored.
office::Replacements ReportReplacements(const ReportUnit &unit, const std::optional<QSqlRecord> &enterprise,
                                        const QDate &today);

// A date as documents write it: "yyyy年m月d日", month and day without leading zeros.
QString DocumentDate(const QDate &date);

} // namespace bilu
