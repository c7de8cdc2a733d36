#pragma once

#include "services/programexit.h"

#include <QList>

namespace bilu::test {

// Installs itself as the program's exit for its lifetime: records each request to end
// the program instead of ending it.
class RecordedExit final : public ProgramExitHandler
{
public:
    RecordedExit() { setProgramExitHandler(this); }
    ~RecordedExit() override { setProgramExitHandler(nullptr); }

    void exitProgram(int code) override { codes.append(code); }
    bool requested() const { return !codes.isEmpty(); }

    QList<int> codes;
};

} // namespace bilu::test
