#include "tools/databackup.h"

#include "core/fileerror.h"
#include "core/fileutils.h"
#include "core/gbk.h"
#include "core/paths.h"
#include "core/privatefile.h"
#include "core/textfile.h"
#include "platform/db/sql.h"
#include "platform/db/sqlitebackup.h"
#include "platform/db/transaction.h"
#include "services/connections.h"
#include "services/installation.h"
#include "services/messages.h"
#include "services/programexit.h"
#include "services/rights.h"
#include "services/session.h"
#include "services/showmsg.h"
#include "widgets/programend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bilu {
namespace {

const QString DataFolder = QStringLiteral("data");
const QString ClearItemName = QStringLiteral("一键清除测试数据");

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString withSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// A folder only its owner can enter; an existing folder is kept as it is.
bool makePrivateFolder(const QString &path, QString *error)
{
    if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0 || (errno == EEXIST && DirectoryExistsAttr(path)))
        return true;
    *error = QStringLiteral("%1: %2").arg(path, systemError());
    return false;
}

// The database file of the data folder and the files SQLite keeps beside it while it
// works, which belong to the live file only.
bool isDatabaseCompanion(const QString &name, const QString &database)
{
    return name == database + QLatin1String("-journal") || name == database + QLatin1String("-wal")
           || name == database + QLatin1String("-shm");
}

// Copies every file and sub-folder of source into target (made when missing), each
// file replaced whole and private. At the top level the file named `database` is copied
// with SQLite's backup API. Links are not followed, and the folder `skip` (a set being
// made inside the copied tree) is left out. Stops at the first failure.
bool copyTree(const QString &source, const QString &target, const QString &database, const QString &skip,
              QString *error)
{
    if (!makePrivateFolder(target, error))
        return false;
    const QDir dir(source);
    if (!dir.isReadable()) {
        *error = QStringLiteral("无法读取文件夹 %1").arg(source);
        return false;
    }
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        const QString to = joinPath(target, name);
        if (entry.isSymLink())
            continue;
        if (entry.isDir()) {
            if (!skip.isEmpty() && entry.canonicalFilePath() == skip)
                continue;
            if (!copyTree(entry.filePath(), to, QString(), skip, error))
                return false;
        } else if (entry.isFile()) {
            if (!database.isEmpty() && name == database) {
                if (!CopySqliteDatabase(entry.filePath(), to, error))
                    return false;
            } else if (database.isEmpty() || !isDatabaseCompanion(name, database)) {
                try {
                    CopyFilePrivately(entry.filePath(), to);
                } catch (const FileError &e) {
                    *error = e.message();
                    return false;
                }
            }
        }
    }
    return true;
}

QString databaseName()
{
    return QFileInfo(LocalDatabaseFile()).fileName();
}

bool appendBackupLog(const QString &line, QString *error)
{
    const QByteArray path = QFile::encodeName(BackupLogFile());
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = systemError();
        return false;
    }
    const QByteArray bytes = Gbk::encode(line) + "\r\n";
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    if (!ok)
        *error = systemError();
    return ::close(fd) == 0 && ok;
}

} // namespace

QString BackupSetName(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyyMMddhhmmss"));
}

QString BackupLogFile()
{
    return ProgramFolder() + QStringLiteral("backuplog.txt");
}

QStringList LoadBackupList()
{
    const std::optional<QByteArray> bytes = ReadFileBytes(BackupLogFile());
    if (!bytes)
        return {};
    // Each line is read before the end is looked for, so an empty log is one empty line.
    if (bytes->isEmpty())
        return {QString()};
    return SplitTextLines(DecodeGbkText(*bytes));
}

BackupResult BackupData(const QString &backupFolder, const QDateTime &when)
{
    if (backupFolder.isEmpty() || !DirectoryExistsAttr(backupFolder)) {
        ShowNotice(QStringLiteral("文件夹不存在，备份失败！"), MsgIcon::Stop);
        return BackupResult::NoFolder;
    }
    const QString set = withSeparator(backupFolder) + BackupSetName(when);
    // Made anew: a set of the same second already there is never written into.
    if (::mkdir(QFile::encodeName(set).constData(), 0700) != 0) {
        ShowNotice(QStringLiteral("无法建立备份文件夹 %1：%2").arg(set, systemError()), MsgIcon::Stop);
        return BackupResult::SetNotMade;
    }
    const QString userFolder = Session().UserFolder;
    const QString skip = QFileInfo(set).canonicalFilePath();
    QString error;
    const bool copied =
        !userFolder.isEmpty()
        && copyTree(ProgramFolder() + DataFolder, joinPath(set, DataFolder), databaseName(), skip, &error)
        && copyTree(UserFolderPath(), joinPath(set, userFolder), QString(), skip, &error);
    if (!copied) {
        QDir(set).removeRecursively();
        ShowNotice(QStringLiteral("备份失败：%1").arg(error.isEmpty() ? QStringLiteral("没有登录用户的文件夹") : error),
                MsgIcon::Stop);
        return BackupResult::CopyFailed;
    }
    ShowNotice(QStringLiteral("备份成功!"), MsgIcon::Information);
    if (!appendBackupLog(set, &error))
        ShowNotice(QStringLiteral("备份日志 %1 无法写入：%2").arg(BackupLogFile(), error), MsgIcon::Warning);
    return BackupResult::Done;
}

RestoreResult RestoreData(const QString &restoreFolder)
{
    if (!ConfirmOkCancel(QStringLiteral("真的要恢复吗，恢复后当前数据将会被覆盖？")))
        return RestoreResult::Cancelled;
    if (restoreFolder.isEmpty() || !DirectoryExistsAttr(restoreFolder)) {
        ShowNotice(QStringLiteral("文件夹不存在，恢复失败！"), MsgIcon::Stop);
        return RestoreResult::NoFolder;
    }
    const QString set = withSeparator(restoreFolder);
    const QString userFolder = Session().UserFolder;
    // Both halves are checked first, so a set without this user's folder changes nothing.
    for (const QString &part : {DataFolder, userFolder}) {
        if (part.isEmpty() || !DirectoryExistsAttr(set + part)) {
            ShowNotice(QStringLiteral("备份中没有文件夹 %1，恢复失败！").arg(set + part), MsgIcon::Stop);
            return RestoreResult::Incomplete;
        }
    }
    // The copy ends the program: the windows that hold work close before it, each asking as
    // its own close does, while what they hold can still be saved where it belongs.
    if (!CloseWindowsForProgramEnd())
        return RestoreResult::WindowKept;
    CloseConnections();
    QString error;
    if (!copyTree(set + DataFolder, ProgramFolder() + DataFolder, databaseName(), QString(), &error)
        || !copyTree(set + userFolder, UserFolderPath(), QString(), QString(), &error)) {
        ShowNotice(QStringLiteral("恢复失败：%1").arg(error), MsgIcon::Stop);
        return RestoreResult::CopyFailed;
    }
    ShowNotice(QStringLiteral("恢复成功！系统将关闭，关闭后请重新登录系统!"), MsgIcon::Information);
    ExitProgram(0);
    return RestoreResult::Done;
}

bool MayClearTestData(const Edition &edition)
{
    for (const MenuItem &item : AdministrationMenuItems()) {
        if (item.name == ClearItemName)
            return HasMenuRight(edition, Session().CurrentUserNo, item.code);
    }
    return false;
}

ClearResult ClearTestData(const Edition &edition)
{
    if (!MayClearTestData(edition)) {
        ShowNotice(QStringLiteral("您没有使用“%1”的权限，请与系统管理员联系。").arg(ClearItemName), MsgIcon::Stop);
        return ClearResult::NotAllowed;
    }
    if (!ConfirmOkCancel(QStringLiteral("真的要清除吗，清除后当前数据将会被删除？")))
        return ClearResult::Cancelled;
    // Clearing ends the program (so does a missing defaults file): the windows that hold
    // work close first, each asking as its own close does.
    if (!CloseWindowsForProgramEnd())
        return ClearResult::WindowKept;
    // Checked before anything is deleted.
    const QString defaults = ProgramFolder() + QStringLiteral("sys/zdxx_mr.ini");
    if (!QFileInfo(defaults).isFile()) {
        ShowNotice(QStringLiteral("参数文件不存在，程序退出！"), MsgIcon::Stop);
        ExitProgram(0);
        return ClearResult::NoDefaults;
    }
    try {
        const QSqlDatabase db = edition.connection();
        Transaction tx(db);
        execSql(db, QStringLiteral("DELETE FROM BLXX"));
        tx.commit();
    } catch (const DbError &e) {
        ShowMsg(26, e.message());
        return ClearResult::DbFailed;
    }
    const QString lists = UserFolderPath(QStringLiteral("sys/zdxx.ini"));
    QString error;
    try {
        if (Session().UserFolder == QLatin1String("local")) {
            if (QFileInfo::exists(lists) && !QFile::remove(lists))
                error = QStringLiteral("无法删除文件 %1").arg(lists);
        } else if (makePrivateFolder(UserFolderPath(QStringLiteral("sys")), &error)) {
            CopyFilePrivately(defaults, lists);
        }
    } catch (const FileError &e) {
        error = e.message();
    }
    if (!error.isEmpty()) {
        ShowNotice(QStringLiteral("字典文件重置失败：%1").arg(error), MsgIcon::Stop);
        return ClearResult::FileFailed;
    }
    ShowNotice(QStringLiteral("清除成功！系统将关闭，关闭后请重新登录系统!"), MsgIcon::Information);
    ExitProgram(0);
    return ClearResult::Done;
}

} // namespace bilu
