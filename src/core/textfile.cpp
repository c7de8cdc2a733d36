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
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(breaks);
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

std::optional<QByteArray> ReadFileBytes(const QString &path)
{
    // Plain system calls: a search reads thousands of files at a time.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st{};
    std::optional<QByteArray> bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        QByteArray data(qsizetype(st.st_size), Qt::Uninitialized);
        qsizetype done = 0;
        for (;;) {
            if (done == data.size())
                data.resize(done + 4096); // the file grew since fstat
            const ssize_t n = ::read(fd, data.data() + done, size_t(data.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (n == 0) {
                    data.resize(done);
                    bytes = std::move(data);
                }
                break;
            }
            done += n;
        }
    }
    ::close(fd);
    return bytes;
}

QString DecodeGbkText(QByteArrayView bytes)
{
    QString text = Gbk::decode(bytes);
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
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileCreateError(path, file.errorString());
}

} // namespace bilu
