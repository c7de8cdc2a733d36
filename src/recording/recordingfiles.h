#pragma once

#include "core/error.h"

#include <QDateTime>
#include <QString>

namespace bilu {

struct RecordingKind;

// A record name or person name that cannot be part of a file name.
class RecordingNameError : public Error
{
public:
    using Error::Error;
};

enum class CaptureFile { Video, Snapshot };

// The names a start or snapshot reads from the editor, trimmed.
struct RecordingNames
{
    QString record;
    QString person; // the kind's bracketed name; ignored by kinds without one
};

// A video's or snapshot's file name: the camera's prefix ("视频1_", "视频2_"), the record
// name, the bracketed person name where the kind has one, the kind's word, the moment as
// "yyyyMMddHHmmss" and ".asf" or ".jpg". A name holding a path separator or a control
// character throws RecordingNameError. Names too long for a file name lose characters
// at their end, the longer first, so that the prefix, word, moment and extension stay.
QString CaptureFileName(const RecordingKind &kind, int camera, CaptureFile file, const RecordingNames &names,
                        const QDateTime &moment);

// The folder the videos and snapshots go to: the user folder's "视频照片".
QString RecordingFolder();

// folder + "/" + name when no such file exists; otherwise the name with "_2", "_3", ...
// before its extension, the first that does not exist.
QString FreeFilePath(const QString &folder, const QString &name);

// A recording's start or end as its row keeps it: "yyyy-MM-dd HH:mm:ss".
QString RecordingTime(const QDateTime &moment);

} // namespace bilu
