/*
 * Chooses the edition from the session's login type, and gives each edition its connection getter
 * and list file.
 */
#include "services/edition.h"

#include "services/connections.h"
#include "services/session.h"

namespace bilu {

Edition Edition::current()
{
    return Edition(Session().LoginType == QLatin1String("1") ? Kind::Network : Kind::Standalone);
}

QSqlDatabase Edition::connection() const
{
    return isNetwork() ? GetServerConnection() : GetLocalConnection();
}

QString Edition::listFile() const
{
    // The same path for both editions; the network edition keeps its lists in the database.
    return UserFolderPath(QStringLiteral("sys/zdxx.ini"));
}

} // namespace bilu
