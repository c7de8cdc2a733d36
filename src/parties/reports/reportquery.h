#pragma once

#include "parties/partysearch.h"

#include "platform/db/dialect.h"

#include <QDate>
#include <QString>

#include <optional>

namespace bilu {

// The reads of the report query and the launcher. Grids list stored reports without their
// document WJNR, which may be large; the editor loads it when a report is opened.

// The reports of an enterprise, newest first, without a row limit. An empty number lists
// the reports stored without an enterprise.
BoundSql EnterpriseReportsSql(const QString &QYBH);

// What the report search looks for: a part of the name and of the document number (each
// counts when not blank, and then matches as typed), and the days of creation from and
// up to (each on its own: an end before the start matches nothing).
struct ReportCriteria
{
    QString name;
    QString number;
    std::optional<QDate> from;
    std::optional<QDate> to;
    int rowLimit = 30;
};

// The newest reports matching every term, with their enterprise's name and legal person;
// reports whose enterprise is not in the register are not listed.
BoundSql ReportSearchSql(const Dialect &dialect, const ReportCriteria &criteria);

} // namespace bilu
