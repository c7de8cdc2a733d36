#pragma once

#include "records/editors/kinddescription.h"

#include "platform/db/paging.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <optional>

namespace bilu {

// What a record list searches for: the texts of its filters as typed (in the order of the
// kind's filters) and the days whose boxes are ticked.
struct ListCriteria
{
    QStringList texts;
    std::optional<QDate> first; // 日期(起)
    std::optional<QDate> last;  // 至
};

// The officer's records of a kind that match: owned by userNo, with a record number, each
// non-blank filter text inside its column, and the days: from the first on and up to the
// last by the start time THKSSJ, one day by THKSSJ, two different days by the end time
// THJSSJ. The grid's columns with id and BLBH are selected. None when the last day lies
// before the first.
std::optional<PagedQuery> RecordListQuery(const KindDescription &kind, const Dialect &dialect, const QString &userNo,
                                          const ListCriteria &criteria);

// Deletes the record's row when it belongs to userNo; the number of rows deleted (0 for
// another owner's row or a row gone). Raises DbError.
int DeleteOwnedRecord(const QSqlDatabase &db, const KindDescription &kind, const QString &id, const QString &userNo);

// The name an export proposes: the template with each {COLUMN} replaced by the column's
// value without leading and trailing blanks (and characters up to the space), then the
// moment as "yyyyMMddhhmmss", "." and the extension. Empty when that is no safe file name
// (a value holding a "/" or a control character), so that no path is made of it.
QString ProposedExportName(const QSqlRecord &record, const QString &nameTemplate, const QDateTime &moment,
                           const QString &extension);

// A file dialog's filter: the label with the patterns and their lower-case variants,
// "文件(*.BL *.bl)".
QString ExportFilter(const QString &label, const QStringList &patterns);

} // namespace bilu
