/*
 * Writes a library's error text to the Qt warning log next to its message.
 */
#include "core/librarytext.h"

#include <QDebug>

namespace bilu {

void LogLibraryText(const QString &message, const QString &libraryText)
{
    // Library text that is blank logs nothing.
    if (!libraryText.trimmed().isEmpty())
        qWarning().noquote() << message << "--" << libraryText.trimmed();
}

} // namespace bilu
