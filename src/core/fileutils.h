#pragma once

#include <QString>

namespace bilu {

// Copies every file and sub-folder of the source folder into the target folder, creating
// the target and its missing parents and replacing files of the same name. A file that
// cannot be copied is skipped. Raises FileError when the source is not a readable folder;
// returns false when its listing cannot be read. The working directory is not touched.
bool CopyDirectory(const QString &source, const QString &target);

// True when the path names a folder (a link to one included).
bool DirectoryExistsAttr(const QString &path);

// Whether a file is unavailable for writing: false when there is no such file; true when
// its mode bits make it read-only (for root too) or it cannot be opened for reading and
// writing. A file that another program merely holds open is not detected on Linux.
bool IsFileInUse(const QString &path);

} // namespace bilu
