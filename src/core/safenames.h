#pragma once

#include <QString>

namespace bilu {

// Names that arrive from outside (database rows, imported files, typed text) before a
// path or an INI name is made of them.

// A single file or folder name: not empty, not "." or "..", no path separator ('/' or
// '\'), no control character, at most 255 bytes.
bool IsSafeFileName(const QString &name);

// folder + "/" + name when name is a safe file name; otherwise empty text.
QString SafeChildPath(const QString &folder, const QString &name);

// An INI key: not empty after trimming, no control character, no '=', and not starting
// with '[' or ';' (which would read back as a section or a comment).
bool IsSafeIniKey(const QString &name);
// An INI section name: not empty after trimming, no control character, no ']'.
bool IsSafeIniSection(const QString &name);

} // namespace bilu
