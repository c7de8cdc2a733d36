#pragma once

#include "platform/db/dialect.h"

#include <QSqlRecord>
#include <QString>

#include <functional>

class QWidget;

namespace bilu {

struct KindDescription;

// The file exports and the import of the record lists plug in here. A list's description
// names its exports (ListExport in listdescription.h); the list runs the command's shape (its
// refusals, the record read again by id, the proposed name, the save dialog in the user's
// export folder, the busy label and its pause, the success message) and calls the writer
// registered under the export's id. A button whose writer is not registered is disabled.
//
//   RegisterRecordWriter(QStringLiteral("bl"), [](const ExportJob &job) {
//       WriteExchangeFile(job.kind, job.edition, job.record, job.path); // raises Error
//       return WriteResult::Written;
//   });

// What a writer is given: the kind and edition of the list, the whole record as the
// database holds it now, and the file the user chose (an existing one is replaced).
struct ExportJob
{
    const KindDescription &kind;
    EditionKind edition;
    QSqlRecord record;
    QString path;
    QWidget *list = nullptr; // the list window, as the parent of any message
};

enum class WriteResult {
    Written,   // the file is complete: the export's success message follows, if it has one
    Failed,    // the writer reported the failure itself
    CloseList, // the writer reported the failure itself, and the list closes
};

// Writes the file. Raising Error counts as Failed, with message 26 showing its text.
using RecordWriter = std::function<WriteResult(const ExportJob &)>;

// `extension`, when given, says the extension to propose at each export (in place of the
// export's own).
void RegisterRecordWriter(const QString &exportId, RecordWriter writer, std::function<QString()> extension = {});
void UnregisterRecordWriter(const QString &exportId);
bool IsRecordWriterRegistered(const QString &exportId);
// The writer of an export; an empty function when none is registered.
RecordWriter RecordWriterFor(const QString &exportId);
// The extension an export proposes now: the writer's choice, else `fallback`.
QString RecordWriterExtension(const QString &exportId, const QString &fallback);

// 导入笔录文件: after the list's refusal (the kind's editor showing) and the open dialog in
// the export folder, the importer reads the chosen file into the kind's table and reports
// its own outcome; true when the list should search again (to show the new record).
// Raising Error shows message 26, and the list searches again.
struct ImportJob
{
    const KindDescription &kind;
    EditionKind edition;
    QString path;
    QWidget *list = nullptr;
};
using RecordImporter = std::function<bool(const ImportJob &)>;

void RegisterRecordImporter(RecordImporter importer);
bool IsRecordImporterRegistered();
RecordImporter RecordImporterFor();

// How long the busy label stays after a writer: the export's pause, or none (tests, and
// anything that must not wait).
void SetExportPauses(bool enabled);
bool ExportPausesEnabled();

} // namespace bilu
