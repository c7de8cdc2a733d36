#pragma once

#include <QByteArray>
#include <QString>

namespace bilu {

// Creates the file empty; it must not exist yet. Throws CaptureError with a clear text
// for a missing folder, an existing file or a refusal; nothing is created then.
void ReserveNewFile(const QString &path);

// Writes a new file whole, under the same rules; a failed write removes the file again.
void WriteNewFile(const QString &path, const QByteArray &bytes);

} // namespace bilu
