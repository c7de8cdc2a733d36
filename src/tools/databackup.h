#pragma once

#include "services/edition.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace bilu {

// Backup, restore and clearing of the data management dialog. Backups hold files only:
// the folder "data" of the data root (the local database, copied with SQLite's backup
// API) and the logged-in user's folder. Every file and folder they write is readable by
// its owner only. Each function shows its messages and says how it ended.

// The folder name of a backup set made at that time: "yyyyMMddhhmmss".
QString BackupSetName(const QDateTime &when);
// <data root>/backuplog.txt: one line per complete backup set, its full path (GBK, CRLF).
QString BackupLogFile();
// The restore list: the log's lines in file order; an empty log gives one empty line, a
// missing one none.
QStringList LoadBackupList();

enum class BackupResult {
    Done,           // "备份成功!"; the set is logged
    NoFolder,       // "文件夹不存在，备份失败！"
    SetNotMade,     // the set's folder could not be made (one already has that name)
    CopyFailed,     // a copy failed: the incomplete set is removed and not logged
};
// Backs up into <backupFolder>/<BackupSetName(when)>: data/ and <UserFolder>/.
BackupResult BackupData(const QString &backupFolder, const QDateTime &when);

enum class RestoreResult {
    Cancelled,  // the question was not answered with OK
    NoFolder,   // "文件夹不存在，恢复失败！"
    Incomplete, // the set lacks data/ or the current user's folder: nothing copied
    WindowKept, // an open window's own close question kept it open: nothing copied
    CopyFailed, // a copy failed (message shown); the dialog stays
    Done,       // "恢复成功！…"; the program ends
};
// Copies a backup set back over the live files, after asking: its data/ into the data
// root's data/ (the database with the connections closed) and its folder of the current
// user's UserFolder into that user's folder. The open windows that hold work close before
// anything is copied (CloseWindowsForProgramEnd).
RestoreResult RestoreData(const QString &restoreFolder);

enum class ClearResult {
    Cancelled,  // the question was not answered with OK
    NotAllowed, // the user lacks the right (admin, or the granted item "一键清除测试数据")
    WindowKept, // an open window's own close question kept it open: nothing deleted
    NoDefaults, // sys/zdxx_mr.ini is missing: "参数文件不存在，程序退出！", nothing deleted, the program ends
    DbFailed,   // the delete failed (message 26) and was rolled back; the dialog closes
    FileFailed, // the user's list file could not be reset (message shown)
    Done,       // "清除成功！…"; the program ends
};
// Deletes every inquiry record of the edition's database and resets the user's list
// file sys/zdxx.ini: removed for the administrator's folder "local", otherwise replaced
// by the shipped defaults sys/zdxx_mr.ini. The open windows that hold work close after the
// question, before anything else (CloseWindowsForProgramEnd).
ClearResult ClearTestData(const Edition &edition);
// Whether the session's user may clear (the right code of "一键清除测试数据").
bool MayClearTestData(const Edition &edition);

} // namespace bilu
