#pragma once

#include "app/startup.h"

class QDialog;

namespace bilu {

// The program's own login and main windows. Until the login window is built, the login
// step shows a stand-in window that can only be closed, so the program ends there.
class ProgramWindows : public StartupWindows
{
public:
    bool runLogin() override;
    QWidget *createMainWindow(bool network) override;

    // The login window, not yet shown (the start-time benchmark shows it itself).
    virtual QDialog *createLoginWindow();
};

} // namespace bilu
