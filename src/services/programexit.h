#pragma once

namespace bilu {

// Ending the program from inside it (after a restore, a clearing, a unit change, the lock
// screen's exit) goes through the handler below, so that tests can see that the program
// would end instead of ending it.
class ProgramExitHandler
{
public:
    virtual ~ProgramExitHandler() = default;
    virtual void exitProgram(int code) = 0;
};

// Ends the program: every event loop returns and the main block ends with code.
void ExitProgram(int code = 0);
// Installs a handler (not owned); null restores the default (QCoreApplication::exit).
void setProgramExitHandler(ProgramExitHandler *handler);

} // namespace bilu
