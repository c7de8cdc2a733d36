/*
 * Chooses the edition from the session's login type ("1" is network, anything else standalone) and
 * gives that edition's database connection and list file.
 */
#include "core/edition.h"

#include "core/connections.h"
#include "core/session.h"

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
    return UserFolderPath(QStringLiteral("sys/zdxx.ini"));
}

} // namespace bilu
