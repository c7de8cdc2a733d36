#pragma once

#include <QString>

namespace bilu {

// Bilu's writable data root, where the program-level files live: $BILU_HOME when set,
// else $XDG_DATA_HOME/bilu, else ~/.local/share/bilu. Always ends with '/'.
QString ProgramFolder();

// Joins a folder and a relative path with exactly one '/' between them.
QString joinPath(const QString &folder, const QString &relative);

} // namespace bilu
