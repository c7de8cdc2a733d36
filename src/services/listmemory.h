#pragma once

#include <QString>

namespace bilu {

// How a value typed into a drop-down list is kept, so that the list offers it next time.
enum class ListMemory {
    DictionaryItem, // network: the text as the user's item of dictionary list `target`
                    // (under the item code it has in the list; a new code when none)
    NewListItem,    // standalone: a text that is not an entry of the list goes into
                    // section `target` of the user's list file (key: the text followed by
                    // the key suffix, value: the text)
};

// One typed value, as the list showed it when the screen saved.
struct TypedListValue
{
    QString text;     // trimmed
    QString itemCode; // the code of the list's entry with that text; empty when none
    bool isEntry = false; // the list has an entry with that text
};

// Keeps the value as `how` says. An empty text is not kept, and neither is a text that
// cannot be a key of the list file (ListFileKeyAllowed). Returns false only when the
// list file could not be written: a dictionary write that fails is rolled back without
// a word, as the dictionary writer does.
bool RememberListValue(ListMemory how, const QString &target, const TypedListValue &value,
                       const QString &keySuffix = QString());

// False for a text that the list file would read back as another key (it holds "=",
// or starts with "[" or ";").
bool ListFileKeyAllowed(const QString &key);

} // namespace bilu
