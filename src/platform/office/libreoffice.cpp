/*
 * Runs LibreOffice without a window to convert document bytes between formats, and prepares the
 * private folders and profiles it runs with. Everything lives under a work folder that must belong
 * to the user alone. Conversions share one profile there and take a lock file first, so at most
 * one converter runs per work folder, while the editing window gets a profile of its own. A
 * conversion writes the input into a fresh job folder and runs the program under a timeout that
 * kills its whole process group. It then reads the single output file back; .doc-to-.docx results
 * are cached by the SHA-256 of the input.
 */
#include "platform/office/libreoffice.h"

#include "core/fileerror.h"
#include "core/librarytext.h"
#include "core/privatefile.h"
#include "platform/office/officeerror.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace bilu::office {
namespace {

// The same 256 MiB as DocxPackage::MaxUnpackedBytes, applied to a document file that is read whole
// before conversion.
constexpr qint64 MaxDocumentBytes = qint64(256) * 1024 * 1024;

// Macros neither run nor ask: the highest security level, and execution switched off.
const char ProfileSettings[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\"><prop oor:name=\"MacroSecurityLevel\" "
    "oor:op=\"fuse\"><value>3</value></prop></item>\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\"><prop oor:name=\"DisableMacrosExecution\" "
    "oor:op=\"fuse\"><value>true</value></prop></item>\n"
    "</oor:items>\n";

// A folder only the user may enter: made with mode 0700, or an existing one that is no
// link, belongs to the user and lets nobody else in.
void ensurePrivateFolder(const QString &path)
{
    // The umask may narrow mode 0700 but never widen it; an existing path (EEXIST) is accepted and
    // then checked like a new one.
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        throw OfficeError(QStringLiteral("无法创建文件夹%1").arg(path));
    struct stat st;
    // lstat does not follow links, so a link to a folder is refused as no folder. Example: mode
    // 0750 gives 0750 & 077 = 050, which is not 0, so the folder is refused; 0700 gives 0 and
    // passes.
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()
        || (st.st_mode & 077) != 0)
        throw OfficeError(QStringLiteral("文件夹%1不是当前用户专用的文件夹，不能使用").arg(path));
}

void writeWhole(const QString &path, const QByteArray &bytes)
{
    // The bytes go through PrivateSaveFile and are committed only after every byte was written; a
    // short write raises StreamError instead.
    PrivateSaveFile file(path);
    if (file.file().write(bytes) != bytes.size())
        throw StreamError::write();
    file.commit();
}

} // namespace

LibreOfficeSettings &libreOfficeSettings()
{
    // One shared instance for the whole program; LibreOffice and LibreOfficeWindow take their copy
    // when constructed, so a later change reaches only objects made afterwards.
    static LibreOfficeSettings settings;
    return settings;
}

LibreOffice::LibreOffice(LibreOfficeSettings settings) : m_settings(std::move(settings)) {}

QString LibreOffice::program() const
{
    // A configured absolute path is used only when it names an executable file, otherwise the
    // result is empty and available() is false; a relative name is looked up on PATH.
    if (!m_settings.program.isEmpty()) {
        const QFileInfo info(m_settings.program);
        if (info.isAbsolute())
            return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
        return QStandardPaths::findExecutable(m_settings.program);
    }
    // Without a setting, "soffice" is tried before "libreoffice".
    QString found = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    return found;
}

QString LibreOffice::workFolder() const
{
    QString folder = m_settings.workFolder;
    // Example: user id 1000 gives "<temp>/bilu-office-1000", one folder per user.
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/bilu-office-") + QString::number(::getuid());
    // Checked on every call, so a folder that was replaced in the meantime is refused.
    ensurePrivateFolder(folder);
    return folder;
}

void LibreOffice::prepareProfile(const QString &profile) const
{
    ensurePrivateFolder(profile);
    const QString user = profile + QStringLiteral("/user");
    QDir().mkpath(user);
    // LibreOffice keeps the items it finds when it first sets the profile up; a profile
    // that lost them gets them back.
    const QString settings = user + QStringLiteral("/registrymodifications.xcu");
    QFile current(settings);
    if (current.open(QIODevice::ReadOnly)) {
        const QByteArray text = current.readAll();
        // Both settings must appear in exactly these written forms; if either is missing, the
        // whole file is replaced by ProfileSettings, which drops any other settings it held.
        if (text.contains("<prop oor:name=\"DisableMacrosExecution\" oor:op=\"fuse\"><value>true</value>")
            && text.contains("<prop oor:name=\"MacroSecurityLevel\" oor:op=\"fuse\"><value>3</value>"))
            return;
    }
    writeWhole(settings, QByteArray(ProfileSettings));
}

QString LibreOffice::editingProfile() const
{
    const QString profile = workFolder() + QStringLiteral("/edit-profile");
    prepareProfile(profile);
    return profile;
}

QByteArray LibreOffice::convert(const QByteArray &source, const QString &suffix, const QString &format)
{
    const QString soffice = program();
    if (soffice.isEmpty())
        throw OfficeUnavailable(QStringLiteral("没有安装LibreOffice"));
    const QString work = workFolder();
    const QString profile = work + QStringLiteral("/profile");

    // One LibreOffice per profile: a second one would hand its work to the first.
    QLockFile lock(work + QStringLiteral("/lock"));
    // A stale time of 0 means the lock is never treated as stale, so only its holder's unlock
    // frees it.
    lock.setStaleLockTime(0);
    // Waits up to the conversion timeout for the running conversion; the lock is released when
    // `lock` leaves scope at the end of this call, also when an error is thrown.
    if (!lock.tryLock(m_settings.timeoutMs))
        throw OfficeError(QStringLiteral("LibreOffice正在转换另一个文档，请稍后再试"));
    // The profile is prepared only while the lock is held, so a running conversion never has its
    // profile rewritten under it.
    prepareProfile(profile);

    // The job folder, with input and output, is removed when `job` leaves scope, so only the
    // returned bytes remain.
    QTemporaryDir job(work + QStringLiteral("/job-XXXXXX"));
    if (!job.isValid())
        throw OfficeError(QStringLiteral("无法在文件夹%1中创建文件夹").arg(work));
    // LibreOffice names its output after the input's base name, so the result is read below as
    // out/document.<extension>.
    const QString input = job.filePath(QStringLiteral("document.") + suffix);
    writeWhole(input, source);
    const QString outFolder = job.filePath(QStringLiteral("out"));
    QDir().mkpath(outFolder);

    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(job.path());
    // Its own process group, so that a timeout ends the office process it starts as well.
    process.setChildProcessModifier([] { ::setsid(); });
    // UserInstallation takes a URL, so the profile path is passed as a file URL.
    const QStringList arguments = {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                                   QStringLiteral("--headless"),
                                   QStringLiteral("--invisible"),
                                   QStringLiteral("--nologo"),
                                   QStringLiteral("--nodefault"),
                                   QStringLiteral("--norestore"),
                                   QStringLiteral("--nolockcheck"),
                                   QStringLiteral("--convert-to"),
                                   format,
                                   QStringLiteral("--outdir"),
                                   outFolder,
                                   input};
    process.start(soffice, arguments);
    if (!process.waitForStarted(30000))
        throw WithLibraryText(OfficeError(QStringLiteral("无法启动LibreOffice（%1）").arg(soffice)), process.errorString());
    // setsid made the child a process group leader, so its pid is also its group id, and kill on
    // the negated pid ends every process in the group, including those it started. Example: the
    // default 180000 ms is reported as 180 seconds.
    if (!process.waitForFinished(m_settings.timeoutMs)) {
        const qint64 pid = process.processId();
        if (pid > 0)
            ::kill(-pid_t(pid), SIGKILL);
        process.kill();
        process.waitForFinished(5000);
        throw OfficeError(QStringLiteral("LibreOffice没有在%1秒内完成文档转换").arg(m_settings.timeoutMs / 1000));
    }
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    // The part of the format before the first ":", e.g. "docx:MS Word 2007 XML" gives "docx".
    const QString extension = format.section(u':', 0, 0);
    QFile result(outFolder + QStringLiteral("/document.") + extension);
    // A normal exit with code 0 but no output file also fails; the last 400 characters of the
    // merged output go into the library text.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !result.open(QIODevice::ReadOnly)) {
        throw WithLibraryText(OfficeError(QStringLiteral("LibreOffice无法转换该文档")),
                              QStringLiteral("exit code %1: %2").arg(process.exitCode()).arg(output.right(400)));
    }
    return result.readAll();
}

QByteArray LibreOffice::docxOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw WithLibraryText(OfficeError(QStringLiteral("%1：无法读取文件").arg(path)), file.errorString());
    // The size is checked before the bytes are read.
    if (file.size() > MaxDocumentBytes)
        throw OfficeError(QStringLiteral("%1：文件超过%2MB，无法读取").arg(path).arg(MaxDocumentBytes / (1024 * 1024)));
    const QByteArray bytes = file.readAll();
    // Checked before the cache is looked at, so even a cached result is returned only while
    // LibreOffice is found.
    if (!available())
        throw OfficeUnavailable(QStringLiteral("没有安装LibreOffice"));

    // The key is the hex SHA-256 of the file's bytes: the same content under another name hits the
    // same cached file, and changed content misses.
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    const QString cacheFolder = workFolder() + QStringLiteral("/converted");
    ensurePrivateFolder(cacheFolder);
    const QString cached = cacheFolder + u'/' + hash + QStringLiteral(".docx");
    QFile hit(cached);
    if (hit.open(QIODevice::ReadOnly))
        return hit.readAll();

    // LibreOffice tells formats by content; the extension only helps, so an odd one is dropped.
    QString suffix = QFileInfo(path).suffix().toLower();
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9]{1,8}$"));
    // Example: "Report.DOC" gives "doc" and "x.Rtf" gives "rtf", while an empty suffix, one longer
    // than 8 characters or one with other characters falls back to "doc"; the input file's name in
    // the job folder is built from this suffix.
    if (!plain.match(suffix).hasMatch())
        suffix = QStringLiteral("doc");
    const QByteArray docx = convert(bytes, suffix, QStringLiteral("docx:MS Word 2007 XML"));
    // The cache is written only after a successful conversion, so a failure leaves no cached file.
    writeWhole(cached, docx);
    return docx;
}

QByteArray LibreOffice::docOf(const QByteArray &docx)
{
    // Not cached: each call runs a conversion.
    return convert(docx, QStringLiteral("docx"), QStringLiteral("doc:MS Word 97"));
}

} // namespace bilu::office
