/*
 * Checks names that come from outside before they become file paths or INI keys and sections. All
 * three checks share one control-character test, and SafeChildPath joins a name to a folder only
 * when the name passes.
 */
#include "core/safenames.h"

#include "core/paths.h"

namespace bilu {
namespace {

bool hasControl(const QString &name)
{
    for (QChar c : name) {
        // Codes below 0x20 and DEL are rejected by value as well as by Unicode category.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

} // namespace

bool IsSafeFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !hasControl(name)
           && name.toUtf8().size() <= 255;
}

QString SafeChildPath(const QString &folder, const QString &name)
{
    return IsSafeFileName(name) ? joinPath(folder, name) : QString();
}

bool IsSafeIniKey(const QString &name)
{
    // The key and section checks look only at the trimmed text.
    const QString t = name.trimmed();
    return !t.isEmpty() && !hasControl(t) && !t.contains(QLatin1Char('=')) && !t.startsWith(QLatin1Char('['))
           && !t.startsWith(QLatin1Char(';'));
}

bool IsSafeIniSection(const QString &name)
{
    const QString t = name.trimmed();
    return !t.isEmpty() && !hasControl(t) && !t.contains(QLatin1Char(']'));
}

} // namespace bilu
