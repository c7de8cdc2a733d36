#pragma once

#include <QString>

namespace bilu {

// Opening a file in the desktop's program for it (help, exported documents) goes through
// the opener below, so that tests can see what would have been opened.
class DesktopOpener
{
public:
    virtual ~DesktopOpener() = default;
    // Asks the desktop to open the file; false when it could not be handed over.
    virtual bool openFile(const QString &path) = 0;
};

// The opener in use: the desktop's (QDesktopServices) unless one was installed.
DesktopOpener &desktopOpener();
// Installs an opener (not owned); null restores the default.
void setDesktopOpener(DesktopOpener *opener);

} // namespace bilu
