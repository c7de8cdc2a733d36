#include "support/clean_state.h"

#include "core/connections.h"
#include "core/session.h"
#include "core/stringcipher.h"
#include "core/systeminfo.h"

namespace bilu::test {

namespace {
void reset()
{
    CloseConnections();
    ResetSession();
    SystemInfo() = TSystemInfo();
    setCipherKeys(QString(), QString());
}
} // namespace

CleanState::CleanState()
{
    reset();
}

CleanState::~CleanState()
{
    reset();
}

void UseServer(const TestDatabase &db)
{
    CloseConnections();
    TSystemInfo &info = SystemInfo();
    info.ServerIP = db.socket();
    info.DBName = db.name();
    info.DBUser = TestDatabase::user();
    info.DBUserPass.clear();
}

} // namespace bilu::test
