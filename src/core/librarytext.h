#pragma once

#include <QString>

namespace bilu {

// What the officer reads of a failure that a library reported (an XML parser, a zip or
// office library, a media or network stack) is a Chinese message saying what failed, the
// file or the field; the library's own words, usually English, go to the log (standard
// error) alone, with that message beside them.
void LogLibraryText(const QString &message, const QString &libraryText);

// The error, its library text logged: throw WithLibraryText(OfficeError(message), text).
template <class E>
E WithLibraryText(E error, const QString &libraryText)
{
    LogLibraryText(error.message(), libraryText);
    return error;
}

} // namespace bilu
