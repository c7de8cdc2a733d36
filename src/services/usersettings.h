#pragma once

#include <QString>
#include <QStringList>

namespace bilu {

struct PrintLayout;

// Loads the logged-in user's switches, stamps and print layout from the server tables
// xtyhcs and dysz (the user's rows, else the administrator's), gives empty values their
// defaults and, for the general layout (an empty category, or print_ys "0"), runs
// SyncServerSettings. A layout value that does not parse takes its default. Returns
// false when the server could not be read (the connection getter has then shown its
// message and the session is left as it was).
bool LoadUserSettings(const QString &category);

// Loads the same settings from the user's folder: sys/dwsz.ini and the layout file
// chosen by print_ys and PrintLayout.lb (the category's own file when it exists). Fixes
// UserFolder: "local" for "admin", else the user number when its folder exists, else
// "local"; empty for an empty user number. Missing files give the defaults; a margin that
// is not a number takes its default.
void LoadLocalSettings(const QString &userNo);

// The layout part of that load: the keys of the user's layout file of the family `suffix`
// (empty: the uniform file) into `layout`, with the defaults; the members that live
// elsewhere (lb, the line-breaking keys of dwsz.ini) keep their values. An empty title of
// the uniform file becomes lb.
void ReadLayoutFile(const QString &suffix, PrintLayout &layout);

// What a synchronisation did.
struct SyncResult
{
    QStringList stepsRun;     // "xtcs", "dysz", "thmb", "flfg", "zdxx", "dcmb", "cbmb"
    QStringList stepsFailed;  // run but failed: their stamps stay, so they run again next time
    QStringList refusedNames; // names from server rows that could not become file or INI names
    bool connectionFailed = false;
};

// Copies what changed on the server into the user's folder, step by step, each driven
// by its stamp (the user's ver.ini; for laws [Data] "flfg" of bilu.ini). A step runs when
// its local stamp sorts before the server's and advances its stamp only when it
// succeeded; a failing step does not stop the later ones, and after a failed connection
// the remaining database steps are skipped. Names from server rows are checked before a
// file or INI name is made of them; a refused row is skipped and the step goes on.
SyncResult SyncServerSettings();

// Copies the laws of one category changed since LawStamp into <data root>/法律法规.
// Returns false when the copy failed (refused names are not failures).
bool SyncLawCategory(const QString &categoryCode);

} // namespace bilu
