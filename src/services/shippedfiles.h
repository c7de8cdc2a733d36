#pragma once

#include <QString>
#include <QStringList>

namespace bilu {

// Files shipped with the program: the tree resources/ of the sources (sys, local, ...),
// compiled into the program. Text files there are stored exactly as they go on disk
// (INI and text files in GBK).

// The readable path of a shipped file, e.g. ShippedPath("sys/zdxx_mr.ini").
QString ShippedPath(const QString &relative);

// Files below a shipped folder, as paths relative to that folder, sorted.
QStringList ShippedFiles(const QString &folder);

// Copies a shipped folder into target (creating folders). Existing files are kept
// unless overwrite is set. Returns false when a file could not be written.
bool InstallShippedFolder(const QString &folder, const QString &target, bool overwrite);

} // namespace bilu
