/*
 * Opens and prepares the two named shared connections, and builds the local database file at
 * setup. Each getter first stores a connection text with a masked password in the session, then
 * calls connect. connect returns an open connection unchanged; otherwise it opens one through the
 * getter's callback and runs PrepareDatabase. A failure closes the connection, shows a notice and
 * returns an invalid QSqlDatabase. CreateLocalDatabase uses its own connection name and a ".part"
 * file, so it never touches the shared local connection.
 */
#include "services/connections.h"

#include "core/paths.h"
#include "services/installation.h"
#include "services/session.h"
#include "services/systeminfo.h"

#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/db/sql.h"
#include "services/messages.h"

#include <QDebug>
#include <QFile>

namespace bilu {
namespace {

// QSqlDatabase registers the shared connections under these names; connect, the getters and
// CloseConnections all find them by name.
const QString serverName = QStringLiteral("bilu_server");
const QString localName = QStringLiteral("bilu_local");
// Stands in for the password in the texts kept in the session, so those texts never hold the real
// password.
const QString maskedPassword = QStringLiteral("******");

// What a database lacks that the account may not add, and how to mend it.
QString schemaRightsText(const schema::SchemaRightsError &e)
{
    // Missing tables A and B give "缺少表 A、B"; if the error lists no tables or columns, the text
    // falls back to a schema-version mismatch.
    QStringList lacking;
    if (!e.missingTables().isEmpty())
        lacking << QStringLiteral("缺少表 %1").arg(e.missingTables().join(QStringLiteral("、")));
    if (!e.missingColumns().isEmpty())
        lacking << QStringLiteral("缺少列 %1").arg(e.missingColumns().join(QStringLiteral("、")));
    const QString what = lacking.isEmpty() ? QStringLiteral("数据库的表结构版本与本程序不一致")
                                           : QStringLiteral("数据库%1").arg(lacking.join(QStringLiteral("，")));
    return QStringLiteral("%1，当前数据库账号没有建表和修改表的权限。请先用有建表、修改表和建索引权限的数据库账号"
                          "连接一次（程序会补齐表结构），再用当前账号连接。")
        .arg(what);
}

// Opens the connection unless it is open, and prepares its database on every fresh open.
QSqlDatabase connect(const QString &name, EditionKind edition, const std::function<bool(QString *)> &open,
                     const QString &failureText)
{
    // An open connection is returned without preparing its database again; one that is registered
    // but closed is opened and prepared anew.
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            return db;
    }
    QString error;
    bool ok = open(&error);
    if (ok) {
        try {
            PrepareDatabase(QSqlDatabase::database(name, false), edition);
        } catch (const schema::SchemaRightsError &e) {
            qWarning().noquote() << "database schema not brought up to date:" << e.message();
            QSqlDatabase::database(name, false).close();
            ShowNotice(schemaRightsText(e), MsgIcon::Stop);
            return QSqlDatabase();
        } catch (const DbError &e) {
            error = e.message();
            QSqlDatabase::database(name, false).close();
            ok = false;
        }
    }
    if (!ok) {
        qWarning().noquote() << "database connection failed:" << error;
        ShowNotice(failureText, MsgIcon::Stop);
        return QSqlDatabase();
    }
    return QSqlDatabase::database(name, false);
}

} // namespace

ServerAddress ServerAddressOf(const TSystemInfo &info)
{
    return {info.ServerIP, info.DBName, info.DBUser, info.DBUserPass, info.ServerTLS == QLatin1String("1"), info.ServerCAFile};
}

QString LocalDatabaseFile()
{
    return ProgramFolder() + QStringLiteral("data/local.db");
}

bool CreateLocalDatabase(QString *error)
{
    const QString file = LocalDatabaseFile();
    const QString part = file + QStringLiteral(".part");
    // A separate name keeps the setup from opening or closing the shared local connection.
    const QString name = QStringLiteral("bilu_setup");
    // Removes a part file left by an earlier failed attempt, so the build starts from nothing.
    QFile::remove(part);
    bool ok = openFileConnection(name, part, true, error);
    if (ok) {
        try {
            PrepareDatabase(QSqlDatabase::database(name, false), EditionKind::Standalone);
        } catch (const DbError &e) {
            *error = e.message();
            ok = false;
        }
        // The connection is closed and its name removed before the rename, so no handle of this
        // code is left on the part file.
        QSqlDatabase::database(name, false).close();
    }
    QSqlDatabase::removeDatabase(name);
    // The records are the owner's alone, whatever the process's file mode mask; SQLite
    // gives its journal files the database file's permissions.
    if (ok)
        QFile::setPermissions(part, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // QFile::rename fails when the target already exists, so an existing local.db is kept and the
    // new part file is deleted.
    if (ok && !QFile::rename(part, file)) {
        *error = QStringLiteral("无法写入数据库文件 %1").arg(file);
        ok = false;
    }
    if (!ok)
        QFile::remove(part);
    return ok;
}

QSqlDatabase GetServerConnection()
{
    const TSystemInfo &info = SystemInfo();
    // Set before connecting, so the session holds the text even when the connection fails.
    Session().ServerConnStr = FormatMySqlConnStr(info.ServerIP, info.DBName, info.DBUser, maskedPassword);
    return connect(
        serverName, EditionKind::Network,
        [&info](QString *error) {
            return openServerConnection(serverName, ServerAddressOf(info), error);
        },
        QStringLiteral("连接数据库服务器:出错，确认服务器上是否正确安装了数据库1！"));
}

QSqlDatabase GetLocalConnection()
{
    const QString file = LocalDatabaseFile();
    Session().LocalConnStr = FormatJetConnStr(file, maskedPassword);
    return connect(
        localName, EditionKind::Standalone,
        [&file](QString *error) { return openFileConnection(localName, file, false, error); },
        QStringLiteral("连接数据库服务器:出错，确认服务器上是否正确安装了数据库！"));
}

void CloseConnections()
{
    // Once a name is removed, the next getter does a fresh open and runs PrepareDatabase again.
    for (const QString &name : {serverName, localName}) {
        if (!QSqlDatabase::contains(name))
            continue;
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
}

QString FormatJetConnStr(const QString &dataSource, const QString &password)
{
    // For example, FormatJetConnStr("x.db", "******") gives "...Data Source=x.db;Jet
    // OLEDB:Database Password='******'".
    return QStringLiteral("Provider=Microsoft.JET.OLEDB.4.0;Data Source=%1;Jet OLEDB:Database Password='%2'")
        .arg(dataSource, password);
}

QString FormatMySqlConnStr(const QString &server, const QString &database, const QString &user,
                           const QString &password)
{
    // The server, database, user and password fill %1 to %4 in that order.
    return QStringLiteral("Driver={MySQL ODBC 5.3 Unicode Driver}; SERVER=%1; DATABASE=%2; USER=%3; PASSWORD=%4; OPTION=3")
        .arg(server, database, user, password);
}

} // namespace bilu
