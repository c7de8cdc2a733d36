#pragma once

#include <QString>

#include <future>

namespace bilu {

// True when the data root has never been set up (it has no folder "data").
bool IsNewDataRoot();

// Readies the data root at start. A new data root is set up once: the shipped "sys"
// files, the administrator's folder "local" with its settings, lists and templates, the
// shared law and case folders, and data/local.db with its schema and installation rows
// (made under a temporary name and renamed, so no half-made database is left). An
// existing data root only receives shipped "sys" files it lacks. The local database is
// never made at any other time. First the root and everything in it that the running
// user owns are made private (folders 0700, files 0600), with one line on stderr when
// anything had been open to others. Returns false with the reason in error.
// With `tidying`, an existing root's tidying (making it private, adding the shipped files
// it lacks) runs on a thread of its own and `tidying` ends with it: the walk grows with
// the data root, and the login window need not wait for it.
bool PrepareDataRoot(QString *error, std::shared_future<void> *tidying = nullptr);

} // namespace bilu
