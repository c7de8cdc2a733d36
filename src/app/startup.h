#pragma once

#include <thread>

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

// Start-up work run beside Qt's own start, on threads of its own: fontconfig reads its
// configuration and font cache (the login's first text would wait for that), and, once
// the application object exists, the login window's picture is decoded. Made before the
// QApplication; RunProgram finishes it before the login window is built.
class StartupPreparation
{
public:
    StartupPreparation();
    ~StartupPreparation();
    StartupPreparation(const StartupPreparation &) = delete;
    StartupPreparation &operator=(const StartupPreparation &) = delete;

    // Starts what needs the application object; later calls do nothing.
    void continueWithApplication();
    // Waits for fontconfig.
    void finish();

private:
    std::jthread m_fonts;
    bool m_continued = false;
};

// The program's main block, once the application object exists: reads the program INI
// file into SystemInfo, sets up the data root when it is new, creates the shared data
// module, runs the login and then the main window of the edition (the network one
// exactly when LoginType is "1") until it closes. Returns the process exit code.
// Without a preparation begun before the application, it makes its own.
int RunProgram(QApplication &app, StartupWindows &windows, StartupPreparation *preparation = nullptr);

} // namespace bilu
