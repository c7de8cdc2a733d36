// Server addresses as officers type them into the connection settings.
#include "platform/db/connection.h"

#include <gtest/gtest.h>

using namespace bilu;

// Blank input gives an endpoint with every field empty, not an error. A bare IPv6 address such as
// fe80::1:2 is read as a host with no port, so a port needs the bracket form. A leading slash
// makes the whole text a socket path, and blanks or non-Latin characters inside that path are
// kept.
TEST(ServerAddress, HostsPortsAndSocketsAreTakenApart)
{
    struct Case
    {
        const char *text;
        const char *host;
        int port;
        const char *socket;
    };
    const Case cases[] = {
        {"", "", 0, ""},
        {"  ", "", 0, ""},
        {"db.example.cn", "db.example.cn", 0, ""},
        {" 10.0.0.5 ", "10.0.0.5", 0, ""},
        {"127.0.0.1:3407", "127.0.0.1", 3407, ""},
        {"db-1.example_cn:65535", "db-1.example_cn", 65535, ""},
        {"localhost:1", "localhost", 1, ""},
        {"::1", "::1", 0, ""},
        {"fe80::1:2", "fe80::1:2", 0, ""},
        {"[::1]", "::1", 0, ""},
        {"[2001:db8::7]:3307", "2001:db8::7", 3307, ""},
        {"/run/mysqld/mysqld.sock", "", 0, "/run/mysqld/mysqld.sock"},
        {"/tmp/测试 目录/sock", "", 0, "/tmp/测试 目录/sock"},
    };
    for (const Case &c : cases) {
        QString error;
        const std::optional<ServerEndpoint> endpoint = ParseServerAddress(QString::fromUtf8(c.text), &error);
        // ASSERT ends the test here, so the fields of an empty optional are never read below.
        ASSERT_TRUE(endpoint.has_value()) << c.text << ": " << error.toStdString();
        EXPECT_EQ(endpoint->host, QString::fromUtf8(c.host)) << c.text;
        EXPECT_EQ(endpoint->port, c.port) << c.text;
        EXPECT_EQ(endpoint->socket, QString::fromUtf8(c.socket)) << c.text;
    }
}

TEST(ServerAddress, MalformedAddressesAreRefusedWithAReason)
{
    // Refused inputs include: an empty host or port; ports 0 and 65536, outside 1 to 65535; ports
    // with a leading zero, a sign or a blank; several colons in a plain host name; unbalanced
    // brackets, or brackets around a name that is not an address; a trailing dot or a leading
    // hyphen; a semicolon in a socket path; a URL scheme; a backslash; and a host name in Chinese
    // characters.
    const char *malformed[] = {
        "127.0.0.1:",       ":3306",          "host:abc",     "host:0",       "host:65536",
        "host:033060",      "host:-1",        "a b",          "db.example.",  "-db",
        "host:3306:1",      "[::1",           "[::1]:",       "[db.example]", "[::1]x",
        "/tmp/a;b",         "mysql://db:3306", "db\\x",       "数据库服务器", "host: 3306",
    };
    for (const char *text : malformed) {
        QString error;
        EXPECT_FALSE(ParseServerAddress(QString::fromUtf8(text), &error).has_value()) << text;
        // The message must quote the trimmed input and open with the fixed Chinese prefix for the
        // server address.
        EXPECT_TRUE(error.contains(QString::fromUtf8(text).trimmed())) << text << ": " << error.toStdString();
        EXPECT_TRUE(error.startsWith(QStringLiteral("服务器地址"))) << error.toStdString();
    }
}

TEST(ServerAddress, AMalformedAddressIsReportedBeforeAnyConnectionIsTried)
{
    QString error;
    EXPECT_FALSE(openServerConnection(QStringLiteral("bilu_address_check"),
                                      {QStringLiteral("127.0.0.1:"), QStringLiteral("db"), QStringLiteral("u"), QString()},
                                      &error));
    EXPECT_TRUE(error.contains(QStringLiteral("格式不正确"))) << error.toStdString();
    // Drops the named connection so it does not stay in Qt's global connection list after the
    // test.
    QSqlDatabase::removeDatabase(QStringLiteral("bilu_address_check"));
}
