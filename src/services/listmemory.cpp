/*
 * Keeps a typed list value either as a dictionary item (network) or as a key of the standalone
 * list file.
 */
#include "services/listmemory.h"

#include "core/inifile.h"
#include "services/edition.h"
#include "services/writers.h"

namespace bilu {

bool ListFileKeyAllowed(const QString &key)
{
    return !key.contains(QLatin1Char('=')) && !key.startsWith(QLatin1Char('[')) && !key.startsWith(QLatin1Char(';'));
}

bool RememberListValue(ListMemory how, const QString &target, const TypedListValue &value, const QString &keySuffix)
{
    // Empty texts and existing entries count as done, so callers see true.
    if (value.text.isEmpty() || value.isEntry)
        return true;
    switch (how) {
    case ListMemory::DictionaryItem:
        AddDictItem(target, value.text);
        return true;
    case ListMemory::NewListItem:
        // A text that fails the key check is dropped and still reports true; only the INI write
        // can return false.
        if (!ListFileKeyAllowed(value.text))
            return true;
        return WriteIniString(Edition::standalone().listFile(), target, value.text + keySuffix, value.text);
    }
    return true;
}

} // namespace bilu
