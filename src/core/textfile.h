#pragma once

#include "core/fileerror.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace bilu {

// The lines of a text: CR LF, LF and CR each end a line, and a final line end adds no
// empty last line. An empty text has no lines.
QStringList SplitTextLines(const QString &text);

// The text as a GBK text file holds it: every line followed by CR LF.
QByteArray GbkTextLines(const QString &text);

// The bytes of a file; nothing when it is missing or cannot be read. Callable from any
// thread.
std::optional<QByteArray> ReadFileBytes(const QString &path);

// The most a file the officer chooses (an attachment, a template, a document) may hold.
inline constexpr qint64 MostChosenFileBytes = qint64(64) * 1024 * 1024;

// A chosen file larger than the limit: "文件“<name>”大于64MB，不能使用！".
class FileTooLargeError : public FileError
{
public:
    FileTooLargeError(const QString &path, qint64 maxBytes);
};

// The bytes of a file the officer chose. A file larger than maxBytes raises
// FileTooLargeError before it is read (or as soon as it grows past the limit while it is
// read); one that cannot be read raises FileError ("无法读取文件<path>").
QByteArray ReadChosenFile(const QString &path, qint64 maxBytes = MostChosenFileBytes);

// The text of a GBK text file's bytes with its line ends as LF.
QString DecodeGbkText(QByteArrayView bytes);
// The same of a file; nothing when the file is missing or cannot be read.
std::optional<QString> ReadGbkTextFile(const QString &path);

// Writes the bytes as the whole file: through a temporary file in the same folder renamed
// on success, creating the folder when missing. Raises FileCreateError; the old file then
// stays as it was.
void WriteWholeFile(const QString &path, const QByteArray &bytes);

} // namespace bilu
