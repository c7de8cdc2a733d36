#pragma once

#include <QString>

namespace bilu {

// How a value typed into a drop-down list is kept, so that the list offers it next time.
// Either way a text the list already shows is not kept again: the list would offer it
// twice (the user's copy beside the administrator's item).
enum class ListMemory {
    DictionaryItem, // network: a text that is not an entry of the list becomes the user's
                    // item of dictionary list `target` under a new code
    NewListItem,    // standalone: a text that is not an entry of the list goes into
                    // section `target` of the user's list file (key: the text followed by
                    // the key suffix, value: the text)
};

// One typed value, as the list showed it when the screen saved.
struct TypedListValue
{
    QString text;         // trimmed
    bool isEntry = false; // the list has an entry with that text
};

// Keeps the value as `how` says. An empty text is not kept, nor an entry of the list,
// nor a text that cannot be a key of the list file (ListFileKeyAllowed). Returns false only when the
// list file could not be written: a dictionary write that fails is rolled back without
// a word, as the dictionary writer does.
bool RememberListValue(ListMemory how, const QString &target, const TypedListValue &value,
                       const QString &keySuffix = QString());

// False for a text that the list file would read back as another key (it holds "=",
// or starts with "[" or ";").
bool ListFileKeyAllowed(const QString &key);

} // namespace bilu
