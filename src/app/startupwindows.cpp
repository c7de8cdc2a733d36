#include "app/startupwindows.h"

#include "app/screens.h"

#include "shell/loginwindow.h"
#include "shell/mainwindow.h"

namespace bilu {

ProgramWindows::ProgramWindows()
{
    RegisterProgramScreens();
}

QDialog *ProgramWindows::createLoginWindow()
{
    return new TfrmXTDL;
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
    MainWindow *main = network ? static_cast<MainWindow *>(new TfrmMainNew) : new TfrmMainNew_bd;
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->show();
    return main;
}

} // namespace bilu
