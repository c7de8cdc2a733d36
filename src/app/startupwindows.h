#pragma once

#include "app/startup.h"

class QDialog;

namespace bilu {

// The program's own login window (LoginWindow) and main windows (MainWindow of either
// edition). Making it registers the screens the login window opens; the main window's
// making registers the rest.
class ProgramWindows : public StartupWindows
{
public:
    ProgramWindows();

    bool runLogin() override;
    QWidget *createMainWindow(bool network) override;

    // The login window, not yet shown (the start-time benchmark shows it itself).
    virtual QDialog *createLoginWindow();
};

} // namespace bilu
