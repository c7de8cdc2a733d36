/*
 * Builds the record list's paged query and small helpers around it: owner-limited deletion, the
 * proposed export file name and the save dialog's filter text. The query selects id, BLBH and the
 * list's columns for one user's numbered records. It is narrowed by the filter texts and a range
 * of days, and it names the indexes that the paging can use.
 */
#include "records/lists/recordlistquery.h"

#include "core/safenames.h"
#include "core/textutils.h"
#include "platform/db/schema.h"
#include "platform/db/sql.h"

#include <QRegularExpression>

namespace bilu {

namespace {
// Up to this many matches a range of days is sorted from its index.
constexpr int NarrowRangeRows = 10000;
} // namespace

std::optional<PagedQuery> RecordListQuery(const KindDescription &kind, const Dialect &dialect, const QString &userNo,
                                          const ListCriteria &criteria)
{
    const ListDescription &list = kind.list;
    // id and BLBH always lead; a list column repeating either, in any case, is not selected twice.
    QStringList columns{QStringLiteral("id"), QStringLiteral("BLBH")};
    for (const TableColumn &c : list.columns) {
        if (!columns.contains(c.field, Qt::CaseInsensitive))
            columns << c.field;
    }
    PagedQuery query(kind.table, columns.join(QStringLiteral(", ")));
    query.where(QStringLiteral("YHBH = ?"), {userNo});
    query.where(QStringLiteral("BLBH <> ''"));
    // Filters and texts pair by position; extra entries on either side are ignored, and a blank
    // text adds no condition.
    for (int i = 0; i < list.filters.size() && i < criteria.texts.size(); ++i) {
        const QString &text = criteria.texts.at(i);
        if (!text.trimmed().isEmpty())
            query.whereContains(dialect, list.filters.at(i).column, text);
    }
    // When whereDays returns false, the caller gets no query at all.
    if (!query.whereDays(dialect, QStringLiteral("THKSSJ"), criteria.first, criteria.last, QStringLiteral("THJSSJ")))
        return std::nullopt;
    const QStringList listIndex = schema::RecordListIndexColumns(kind.table);
    if (!listIndex.isEmpty())
        query.listIndex = schema::IndexName(kind.table, listIndex);
    if (criteria.first || criteria.last) {
        // Records are made in time order: a range of days long ago lies far down the
        // newest-first order, so a narrow one is read through its time index.
        const bool ends = criteria.first && criteria.last && *criteria.first != *criteria.last;
        query.narrowIndex = schema::IndexName(kind.table, {QStringLiteral("YHBH"), ends ? QStringLiteral("THJSSJ") : QStringLiteral("THKSSJ"),
                                                           QStringLiteral("BLBH")});
        query.narrowRows = NarrowRangeRows;
    }
    return query;
}

int DeleteOwnedRecord(const QSqlDatabase &db, const KindDescription &kind, const QString &id, const QString &userNo)
{
    bool ok = false;
    // An id that is not a number deletes nothing and returns 0. The YHBH condition also makes
    // another user's row count 0.
    const qlonglong rowId = id.trimmed().toLongLong(&ok);
    if (!ok)
        return 0;
    return execCount(db, QStringLiteral("DELETE FROM %1 WHERE id = ? AND YHBH = ?").arg(kind.table), {rowId, userNo});
}

QString ProposedExportName(const QSqlRecord &record, const QString &nameTemplate, const QDateTime &moment,
                           const QString &extension)
{
    static const QRegularExpression field(QStringLiteral("\\{([A-Za-z0-9_]+)\\}"));
    QString name;
    qsizetype at = 0;
    // Each {NAME} is replaced by that field's trimmed text. For example "{XM}_" with XM "A1 " and
    // extension "doc" gives "A1_", then the 14-digit moment, then ".doc".
    for (const QRegularExpressionMatch &m : field.globalMatch(nameTemplate)) {
        name += nameTemplate.mid(at, m.capturedStart() - at);
        name += TrimBlanks(fieldText(record, m.captured(1)));
        at = m.capturedEnd();
    }
    name += nameTemplate.mid(at) + moment.toString(QStringLiteral("yyyyMMddhhmmss")) + u'.' + extension;
    // A name that fails the check gives an empty string.
    return IsSafeFileName(name) ? name : QString();
}

QString ExportFilter(const QString &label, const QStringList &patterns)
{
    QStringList all;
    for (const QString &p : patterns) {
        // Each pattern is listed as given and in lower case, without repeats: ["*.BL"] gives
        // "label(*.BL *.bl)".
        for (const QString &variant : {p, p.toLower()}) {
            if (!all.contains(variant))
                all << variant;
        }
    }
    return label + u'(' + all.join(u' ') + u')';
}

} // namespace bilu
