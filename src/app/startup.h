#pragma once

class QApplication;
class QWidget;

namespace bilu {

// The windows the start-up sequence opens. The program's own implementation is
// ProgramWindows (startupwindows.h); tests install scripted ones.
class StartupWindows
{
public:
    virtual ~StartupWindows() = default;
    // Shows the login window modally; true when it closed after a successful login,
    // which has set LoginType and filled the session.
    virtual bool runLogin() = 0;
    // Creates and shows the main window of the edition; closing it ends the program.
    virtual QWidget *createMainWindow(bool network) = 0;
};

// The program's main block, once the application object exists: reads the program INI
// file into SystemInfo, sets up the data root when it is new, creates the shared data
// module, runs the login and then the main window of the edition (the network one
// exactly when LoginType is "1") until it closes. Returns the process exit code.
int RunProgram(QApplication &app, StartupWindows &windows);

} // namespace bilu
