#pragma once

#include "support/mariadb.h"
#include "support/scripted_messages.h"
#include "support/temp_data_root.h"

#include "widgets/screenregistry.h"

#include <QList>

#include <utility>

namespace bilu::test {

// The process-wide state of one test: a fresh data root, scripted message boxes, and a
// session, SystemInfo and shared connections as at process start (restored afterwards);
// LibreOffice with the profile the test run shares. The screens registered meanwhile (the
// program's, RegisterProgramScreens) are taken away again, and those it replaced or took
// away come back, so that the next test finds the registry as this one did.
class CleanState
{
public:
    CleanState();
    ~CleanState();

    TempDataRoot root;
    ScriptedMessages messages;

private:
    QList<std::pair<QString, ScreenFactory>> m_screens;
};

// Points SystemInfo at a test database (its socket as the host) and drops the shared
// server connection, so the next GetServerConnection opens it.
void UseServer(const TestDatabase &db);
// The same under another account of the server.
void UseServer(const TestDatabase &db, const ServerAccount &account);

} // namespace bilu::test
