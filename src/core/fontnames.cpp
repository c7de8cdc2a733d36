/*
 * Maps font names to installed families through a table that is read once and cached. The table
 * holds the settings file's usable entries in file order, then each built-in entry whose name the
 * file lacks. Lookups and the name list read the cache, and reloadFontNames empties it so the next
 * call reads the file again.
 */
#include "core/fontnames.h"

#include "core/inifile.h"
#include "core/paths.h"

#include <QList>

#include <algorithm>

#include <optional>
#include <utility>

namespace bilu {
namespace {

using Table = QList<std::pair<QString, QString>>;

Table builtInTable()
{
    return {
        {QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC")},
        {QStringLiteral("仿宋"), QStringLiteral("Noto Serif CJK SC")},
        {QStringLiteral("黑体"), QStringLiteral("Noto Sans CJK SC")},
        {QStringLiteral("楷体"), QStringLiteral("AR PL UKai CN")},
    };
}

Table readTable()
{
    Table table;
    const IniFile ini(joinPath(ProgramFolder(), QStringLiteral("sys/fontnames.ini")));
    for (const auto &[name, family] : ini.entries(QStringLiteral("Fonts"))) {
        // Families are trimmed and blank ones skipped, so a name whose value is left empty falls
        // back to its built-in family.
        if (!name.isEmpty() && !family.trimmed().isEmpty())
            table.append({name, family.trimmed()});
    }
    for (const auto &entry : builtInTable()) {
        const bool present = std::any_of(table.cbegin(), table.cend(),
                                         [&](const auto &e) { return e.first == entry.first; });
        if (!present)
            table.append(entry);
    }
    return table;
}

std::optional<Table> &cache()
{
    static std::optional<Table> table;
    return table;
}

const Table &table()
{
    if (!cache())
        cache() = readTable();
    return *cache();
}

} // namespace

QString fontFamilyForName(const QString &name)
{
    const QString key = name.trimmed();
    // Only the asked name is trimmed and the table names compare exactly. The first match wins,
    // and the file's entries come before the built-in ones.
    for (const auto &[n, family] : table()) {
        if (n == key)
            return family;
    }
    return key;
}

QStringList fontNameList()
{
    QStringList names;
    for (const auto &entry : table())
        names.append(entry.first);
    return names;
}

void reloadFontNames()
{
    cache().reset();
}

} // namespace bilu
