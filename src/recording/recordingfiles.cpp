/*
 * Builds the names and paths of video and snapshot files, and the time text their rows keep.
 * CaptureFileName refuses names holding separators or control characters, then trims the record
 * and person names until the whole name fits a UTF-8 byte budget. FreeFilePath then numbers that
 * name until it meets no existing file.
 */
#include "recording/recordingfiles.h"

#include "recording/recordingkind.h"

#include "services/session.h"

#include <QDir>
#include <QFileInfo>

namespace bilu {

namespace {

// Room for the longest name a file system takes (255 bytes) less a "_NN" suffix.
constexpr int NameBudget = 240;

// Camera 1 gets "视频1_"; every other number, 0 included, gets "视频2_".
QString prefixOf(int camera)
{
    return camera == 1 ? QStringLiteral("视频1_") : QStringLiteral("视频2_");
}

void checkName(const QString &name, const QString &what)
{
    for (const QChar c : name) {
        // Only '/', '\\', characters below 0x20 and 0x7f are refused; everything else passes.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            throw RecordingNameError(QStringLiteral("%1“%2”含有不能用于文件名的字符（/、\\或控制字符），不能录像或截图")
                                         .arg(what, name));
    }
}

int bytes(const QString &text)
{
    // The budget is in UTF-8 bytes, so each Chinese character costs 3.
    return int(text.toUtf8().size());
}

void chopCharacter(QString &text)
{
    // A trailing surrogate pair is removed whole, so no half character is left.
    const bool pair = text.size() >= 2 && text.back().isLowSurrogate();
    text.chop(pair ? 2 : 1);
}

} // namespace

QString CaptureFileName(const RecordingKind &kind, int camera, CaptureFile file, const RecordingNames &names,
                        const QDateTime &moment)
{
    QString record = names.record;
    QString person = kind.personField.isEmpty() ? QString() : names.person;
    checkName(record, QStringLiteral("笔录名称"));
    checkName(person, QStringLiteral("姓名"));

    const bool video = file == CaptureFile::Video;
    const QString word = video ? kind.videoWord : kind.snapshotWord;
    const QString tail = word + moment.toString(QStringLiteral("yyyyMMddHHmmss")) +
                         (video ? QStringLiteral(".asf") : QStringLiteral(".jpg"));
    const auto compose = [&] {
        QString name = prefixOf(camera) + record;
        if (!kind.personField.isEmpty())
            name += QLatin1Char('(') + person + QLatin1Char(')');
        return name + tail;
    };
    // Only the record and person names shrink, the one with more bytes first and the record on a
    // tie. Example: a statement record name of 100 Chinese characters (300 bytes), plus "视频1_",
    // "录像", 14 digits and ".asf" (32 bytes), makes 332 bytes; losing 31 characters leaves 69 (207
    // bytes) and 239 in all.
    while (bytes(compose()) > NameBudget && !(record.isEmpty() && person.isEmpty()))
        chopCharacter(bytes(record) >= bytes(person) ? record : person);
    return compose();
}

QString RecordingFolder()
{
    return UserFolderPath(QStringLiteral("视频照片"));
}

QString FreeFilePath(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    const auto taken = [](const QString &path) {
        const QFileInfo info(path);
        // A broken link also counts as taken, because exists() follows links.
        return info.exists() || info.isSymLink();
    };
    QString path = dir.filePath(name);
    if (!taken(path))
        return path;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // With no dot, or only a dot at index 0, the whole name is the base. "a.jpg" goes on to
    // "a_2.jpg", "a_3.jpg" and so on until one is free.
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int n = 2;; ++n) {
        path = dir.filePath(QStringLiteral("%1_%2%3").arg(base, QString::number(n), extension));
        if (!taken(path))
            return path;
    }
}

QString RecordingTime(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace bilu
