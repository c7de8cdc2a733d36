#include "support/clean_state.h"

#include "core/aescipher.h"
#include "core/stringcipher.h"
#include "platform/office/libreoffice.h"
#include "services/connections.h"
#include "services/session.h"
#include "services/systeminfo.h"

namespace bilu::test {

namespace {
void reset()
{
    CloseConnections();
    ResetSession();
    SystemInfo() = TSystemInfo();
    setCipherKeys(QString(), QString());
    setExchangePassword(QString());
    // LibreOffice as installed, with the profile and template cache every test shares.
    office::libreOfficeSettings() = office::LibreOfficeSettings();
    office::libreOfficeSettings().workFolder = QStringLiteral(BILU_TEST_OFFICE_DIR);
}
} // namespace

CleanState::CleanState()
{
    reset();
    for (const QString &name : RegisteredScreenNames())
        m_screens.append({name, ScreenFactoryOf(name)});
}

CleanState::~CleanState()
{
    reset();
    for (const QString &name : RegisteredScreenNames())
        UnregisterScreen(name);
    for (const auto &[name, factory] : std::as_const(m_screens))
        RegisterScreen(name, factory);
}

void UseServer(const TestDatabase &db)
{
    UseServer(db, {TestDatabase::user(), QString()});
}

void UseServer(const TestDatabase &db, const ServerAccount &account)
{
    CloseConnections();
    TSystemInfo &info = SystemInfo();
    // Without a server (the test has failed already) a socket that cannot exist, so that the
    // program reaches no other server either.
    info.ServerIP = db.socket().isEmpty() ? QStringLiteral("/dev/null/no-server") : db.socket();
    info.DBName = db.name();
    info.DBUser = account.user;
    info.DBUserPass = account.password;
}

} // namespace bilu::test
