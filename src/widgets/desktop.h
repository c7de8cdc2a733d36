#pragma once

#include <QString>
#include <QStringList>

class QWidget;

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

// Programs are started with an argument list, never through a shell, and through the
// starter below, so that tests can see what would have been started.
class ProgramStarter
{
public:
    virtual ~ProgramStarter() = default;
    // Starts the program without waiting for it; false when it could not be started.
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
};

// The starter in use: QProcess::startDetached unless one was installed.
ProgramStarter &programStarter();
// Installs a starter (not owned); null restores the default.
void setProgramStarter(ProgramStarter *starter);

// Opens a file just exported on the desktop; when the desktop has no program for it, tells
// the officer where the file was written (message 24), so an export never ends silently.
void OpenExportedFile(const QString &path, QWidget *parent = nullptr);

// Opens a text file for editing in the desktop's editor for text files ("xdg-open" with
// the path as its one argument); false when that could not be started.
bool OpenInTextEditor(const QString &path);

} // namespace bilu
