#pragma once

#include <QSqlDatabase>
#include <QString>

namespace bilu {

struct RecordingKind;

// One stopped recording as its kind's recording table keeps it.
struct RecordingRow
{
    QString recordNumber; // blbh
    QString recordName;   // blmc
    QString start;        // KSSJ, "yyyy-MM-dd HH:mm:ss"
    QString end;          // jssj
    QString file;         // lxwj, the video's full path
    QString user;         // yhbh
};

// Inserts the row into the kind's recording table. Throws DbError.
void InsertRecordingRow(const QSqlDatabase &db, const RecordingKind &kind, const RecordingRow &row);

} // namespace bilu
