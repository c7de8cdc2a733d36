/*
 * Handles the program's text files: splits lines, writes GBK text with CR LF endings, reads whole
 * files with plain system calls and an optional size limit, and replaces files only when the write
 * completes. ReadFileBytes and ReadChosenFile share readOpenFile; they differ in the limit and in
 * whether failure gives an empty result or an exception.
 */
#include "core/textfile.h"

#include "core/fileerror.h"
#include "core/gbk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bilu {

QStringList SplitTextLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    // CR LF is tried before the lone characters, so "a\r\nb" gives two lines, not three.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(breaks);
    // Only one trailing empty piece is dropped: "a\n\n" splits into "a", "", "" and returns "a",
    // "".
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray GbkTextLines(const QString &text)
{
    QByteArray out;
    for (const QString &line : SplitTextLines(text))
        out += Gbk::encode(line) + "\r\n";
    return out;
}

namespace {

// The bytes of an open file, at most limit of them (negative: no limit); none when it is
// no regular file or cannot be read. tooLarge says whether it holds more, found before
// anything is read when its size says so, else once the read passes the limit.
std::optional<QByteArray> readOpenFile(int fd, qint64 limit, bool &tooLarge)
{
    tooLarge = false;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    if (limit >= 0 && st.st_size > limit) {
        tooLarge = true;
        return std::nullopt;
    }
    // The buffer starts at the size fstat reported; a file that has since shrunk ends early when
    // read returns zero.
    QByteArray data(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    for (;;) {
        // Example: with limit 10 and a full 10-byte buffer, 10 > 10 is false, so the buffer grows
        // by 4096 and the next read of zero ends the loop.
        if (done == data.size()) {
            if (limit >= 0 && done > limit) {
                tooLarge = true;
                return std::nullopt;
            }
            data.resize(done + 4096); // the file grew since fstat
        }
        const ssize_t n = ::read(fd, data.data() + done, size_t(data.size() - done));
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        done += n;
    }
    // Catches growth past the limit within the last block, e.g. with limit 10, 8 bytes then 5 more
    // gives 13.
    if (limit >= 0 && done > limit) {
        tooLarge = true;
        return std::nullopt;
    }
    data.resize(done);
    return data;
}

} // namespace

std::optional<QByteArray> ReadFileBytes(const QString &path)
{
    // Plain system calls: a search reads thousands of files at a time.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    bool tooLarge = false;
    std::optional<QByteArray> bytes = readOpenFile(fd, -1, tooLarge);
    ::close(fd);
    return bytes;
}

FileTooLargeError::FileTooLargeError(const QString &path, qint64 maxBytes)
    : FileError(QStringLiteral("文件“%1”大于%2MB，不能使用！").arg(QFileInfo(path).fileName()).arg(maxBytes / (1024 * 1024)))
{
}

QByteArray ReadChosenFile(const QString &path, qint64 maxBytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    bool tooLarge = false;
    std::optional<QByteArray> bytes;
    // An open failure leaves tooLarge false, so it raises the read error, not the size error.
    if (fd >= 0) {
        bytes = readOpenFile(fd, maxBytes, tooLarge);
        ::close(fd);
    }
    if (tooLarge)
        throw FileTooLargeError(path, maxBytes);
    if (!bytes)
        throw FileError(QStringLiteral("无法读取文件%1").arg(path));
    return *std::move(bytes);
}

QString DecodeGbkText(QByteArrayView bytes)
{
    QString text = Gbk::decode(bytes);
    // CR LF is replaced before a lone CR, so each CR LF becomes a single LF.
    if (text.contains(QLatin1Char('\r'))) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    return text;
}

std::optional<QString> ReadGbkTextFile(const QString &path)
{
    const std::optional<QByteArray> bytes = ReadFileBytes(path);
    if (!bytes)
        return std::nullopt;
    return DecodeGbkText(*bytes);
}

void WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // A failed open, a short write or a failed commit each raise the same error.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileCreateError(path, file.errorString());
}

} // namespace bilu
