#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <utility>

namespace bilu {

// The shared writers. Each runs its statements in one transaction, or inside the
// caller's transaction when one is open on the connection (then as a savepoint, so a
// failure undoes only the writer's own statements). None shows a message: a failure
// rolls back and returns false.

// A row of the login log DLRZ of the server, resp. the local database.
bool LogLoginServer();
bool LogLoginLocal();

// Writes parameter columns of the current user's xtyhcs row and moves its xtcs_ver.
// Only the editor switches fontName, fontsize, underline and colorsplit can be written
// (names compare without case); any other column refuses the whole call unchanged.
bool UpdateUserParams(const QList<std::pair<QString, QString>> &assignments);

// Stores a text as a new item of the current user under the next item code of the list:
// "01" for the first, then one more than the highest numeric code of any owner ("2"
// after "01", "10" after "9"). The user's items of the same text are replaced.
bool AddDictItem(const QString &code, const QString &text);

// The catalogues whose change stamps in xtyhcs tell a user's next network login to copy
// them into his folders (laws: into the station's law folder).
enum class Catalogue { QuestionTemplates, ExportTemplates, ReportTemplates, Laws };

// Moves a catalogue's change stamp after a row of it was saved. Rows other officers see
// (the administrator's, public ones, and every law and law category, which each station
// keeps) stamp every user's row, so every officer's next login copies them; a private row
// stamps the saver's and its owner's rows. Runs inside the caller's transaction; raises
// DbError.
void StampCatalogue(const QSqlDatabase &db, Catalogue catalogue, const QString &saver, const QString &owner,
                    bool seenByOthers);

} // namespace bilu
