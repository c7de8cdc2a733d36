/*
 * Writes law texts into the law folder under the program folder and keeps its index zdxx.ini in
 * step with them. The category heading is set first. Each law then gets its text file and an index
 * entry placed after the last entry of its category, which lastOfCategory finds by scanning the
 * section in order. Laws with names or numbers that fail the checks are collected and skipped, and
 * the index is saved once at the end, only when it changed.
 */
#include "services/lawfolder.h"

#include "core/fileerror.h"
#include "core/inifile.h"
#include "core/paths.h"
#include "core/safenames.h"
#include "core/textfile.h"

#include <QDir>

namespace bilu {
namespace {

const QString Section = QStringLiteral("法规类别");

// A value opening with 【 marks a category heading, whose key is the category code, as
// StoreLawsInFolder writes it.
bool isHeading(const QString &value)
{
    return value.startsWith(QStringLiteral("【"));
}

// The key after which a law of the category goes: the last entry below the category's
// heading before the next heading; empty when the index has no such heading.
QString lastOfCategory(const IniFile &index, const QString &code, const QString &law)
{
    const QList<std::pair<QString, QString>> entries = index.entries(Section);
    QString last;
    bool inCategory = false;
    for (const auto &[key, value] : entries) {
        if (isHeading(value)) {
            if (inCategory)
                break;
            // A second heading ends the scan once the category was found. Otherwise a heading
            // starts the category when its trimmed key matches the code, ignoring case, and that
            // heading is the insertion point until entries follow it.
            inCategory = key.trimmed().compare(code, Qt::CaseInsensitive) == 0;
            if (inCategory)
                last = key;
            continue;
        }
        // The law's own key is skipped so an entry is never placed after itself: entries A=【…】, 1,
        // 2, B=【…】 give 2 for a new law 9 but 1 for law 2.
        if (inCategory && key.trimmed().compare(law, Qt::CaseInsensitive) != 0)
            last = key;
    }
    return last;
}

} // namespace

QStringList StoreLawsInFolder(const QString &categoryCode, const QString &categoryName, const QList<LawFileEntry> &laws)
{
    const QString folder = ProgramFolder() + QStringLiteral("法律法规");
    QDir().mkpath(folder);
    IniFile index(joinPath(folder, QStringLiteral("zdxx.ini")));
    QStringList refused;
    const QString code = categoryCode.trimmed();
    // No heading is written for an empty or unusable code or an empty name, so such laws fall to
    // the plain setValue below.
    if (!code.isEmpty() && !categoryName.isEmpty() && IsSafeIniKey(code))
        index.setValue(Section, code, QStringLiteral("【") + categoryName + QStringLiteral("】"));
    for (const LawFileEntry &law : laws) {
        const QString file = SafeChildPath(folder, law.name + QStringLiteral(".txt"));
        // The path and both names are checked before anything is written; a refused law is
        // reported by its name, or by its number when it has none.
        if (file.isEmpty() || !IsSafeFileName(law.name) || !IsSafeIniKey(law.number)) {
            refused << (law.name.isEmpty() ? law.number : law.name);
            continue;
        }
        WriteWholeFile(file, GbkTextLines(law.text));
        const QString after = code.isEmpty() ? QString() : lastOfCategory(index, code, law.number);
        if (after.isEmpty())
            index.setValue(Section, law.number, law.name);
        else
            index.setValueAfter(Section, after, law.number, law.name);
    }
    // Saved once after every text file is written, so a failed save raises after those files
    // already exist.
    if (index.isModified() && !index.save())
        throw FileCreateError(index.path(), QStringLiteral("The file could not be written."));
    return refused;
}

} // namespace bilu
