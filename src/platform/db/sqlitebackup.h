#pragma once

#include <QString>

namespace bilu {

// Copies an SQLite database file with SQLite's online backup API, so the copy is a
// consistent database even while other connections use the source. A missing target is
// made readable by its owner only; an existing one keeps its mode and is replaced in one
// transaction, so a failed copy leaves it as it was (a target made here is removed).
// Returns false with the reason in error.
bool CopySqliteDatabase(const QString &source, const QString &target, QString *error);

} // namespace bilu
