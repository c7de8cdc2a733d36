/*
 * Supplies the start-up sequence with the program's real windows. Making it registers the login
 * screens only; createMainWindow registers the rest just before the main window is built.
 */
#include "app/startupwindows.h"

#include "app/screens.h"
#include "core/starttrace.h"

#include "shell/loginwindow.h"
#include "shell/mainwindow.h"

namespace bilu {

ProgramWindows::ProgramWindows()
{
    RegisterLoginScreens();
    TraceStart("login screens registered");
}

QDialog *ProgramWindows::createLoginWindow()
{
    auto *login = new LoginWindow;
    TraceStart("login window made");
    return login;
}

bool ProgramWindows::runLogin()
{
    QDialog *login = createLoginWindow();
    const bool ok = login->exec() == QDialog::Accepted;
    delete login;
    return ok;
}

QWidget *ProgramWindows::createMainWindow(bool network)
{
    RegisterProgramScreens();
    auto *main = new MainWindow(network ? EditionKind::Network : EditionKind::Standalone);
    // Qt frees the main window when it is closed, so nothing in the start-up sequence has to own
    // or delete it.
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->show();
    return main;
}

} // namespace bilu
