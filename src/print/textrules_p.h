#pragma once

#include <QString>

namespace bilu::print_p {

// Leading and trailing characters of code 32 or below removed, as the layouts compare
// their choices; a full-width space stays.
inline QString trimBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start].unicode() <= 0x20)
        ++start;
    while (end > start && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(start, end - start);
}

} // namespace bilu::print_p
