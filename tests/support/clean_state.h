#pragma once

#include "support/mariadb.h"
#include "support/scripted_messages.h"
#include "support/temp_data_root.h"

namespace bilu::test {

// The process-wide state of one test: a fresh data root, scripted message boxes, and a
// session, SystemInfo and shared connections as at process start (restored afterwards);
// LibreOffice with the profile the test run shares.
class CleanState
{
public:
    CleanState();
    ~CleanState();

    TempDataRoot root;
    ScriptedMessages messages;
};

// Points SystemInfo at a test database (its socket as the host) and drops the shared
// server connection, so the next GetServerConnection opens it.
void UseServer(const TestDatabase &db);
// The same under another account of the server.
void UseServer(const TestDatabase &db, const ServerAccount &account);

} // namespace bilu::test
