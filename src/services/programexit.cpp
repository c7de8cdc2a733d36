#include "services/programexit.h"

#include <QCoreApplication>

namespace bilu {
namespace {
ProgramExitHandler *g_handler = nullptr;
}

void ExitProgram(int code)
{
    if (g_handler)
        g_handler->exitProgram(code);
    else
        QCoreApplication::exit(code); // also leaves the loop of a modal dialog
}

void setProgramExitHandler(ProgramExitHandler *handler)
{
    g_handler = handler;
}

} // namespace bilu
