#include "recording/recordingrows.h"

#include "recording/recordingkind.h"

#include "platform/db/sql.h"

namespace bilu {

void InsertRecordingRow(const QSqlDatabase &db, const RecordingKind &kind, const RecordingRow &row)
{
    // The table name is the kind's own constant; every value is bound.
    execSql(db, QStringLiteral("INSERT INTO %1 (blbh, blmc, KSSJ, jssj, lxwj, yhbh) VALUES (?, ?, ?, ?, ?, ?)").arg(kind.table),
            {row.recordNumber, row.recordName, row.start, row.end, row.file, row.user});
}

} // namespace bilu
