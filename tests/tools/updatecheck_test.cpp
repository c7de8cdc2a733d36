// The update check against a local HTTP server: what it reports, what it fetches (only
// the information file), and the address it stores.
#include "tools/connectionwindows.h"
#include "tools/updatecheck.h"

#include "core/gbk.h"
#include "core/inifile.h"
#include "services/systeminfo.h"

#include "support/clean_state.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

using namespace bilu;

namespace {

// Answers every GET with one status and body, and remembers the paths asked for.
class InfoServer
{
public:
    InfoServer()
    {
        // Listens on localhost on a port chosen by the system. base() builds the address from that
        // port.
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // Takes every waiting connection. Using the socket as the context object ties each
            // lambda's life to its socket, and deleteLater frees the socket on disconnect.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    QByteArray body;
    QByteArray status = "200 OK";
    QStringList paths;

private:
    void answer(QTcpSocket *socket)
    {
        // Bytes are gathered per socket until the blank line ending the headers arrives, since a
        // request can come in pieces. Request bodies are never read.
        QByteArray &request = m_requests[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // The path is the second space-separated token of the request line: "GET /update//QWRT.inf
        // HTTP/1.1" gives "/update//QWRT.inf".
        paths << QString::fromLatin1(request.split(' ').value(1));
        // Content-Length and Connection: close tell the client where the body ends. Each
        // connection gets exactly one answer.
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
        // The entry is dropped so the hash holds no pointer to a socket that deleteLater will
        // free.
        m_requests.remove(socket);
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_requests;
};

// Builds a GBK-encoded information file with Version, Download and Notes keys. Download defaults
// to empty.
QByteArray infoFile(const QString &version, const QString &download = QString())
{
    return Gbk::encode(QStringLiteral("[Update]\r\nVersion=%1\r\nDownload=%2\r\nNotes=修正打印问题\r\n").arg(version, download));
}

// Runs one check from the window and waits for its message.
void check(UpdateCheckForm &form, test::CleanState &state)
{
    // lblts is visible while the check runs and hidden once its message is shown. qWaitFor spins
    // the event loop for up to 10 s so the server can answer.
    form.btnUpdate->click();
    EXPECT_TRUE(form.lblts->isVisibleTo(&form));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state.messages.shown().isEmpty(); }, 10000));
    EXPECT_FALSE(form.lblts->isVisibleTo(&form));
}

} // namespace

TEST(UpdateCheck, ANewerVersionIsNamedWithWhereToGetItAndOnlyTheInformationFileIsFetched)
{
    test::CleanState state;
    InfoServer server;
    // The download address points at the same server, yet the server sees only one path, the
    // information file.
    const QString download = server.base() + QStringLiteral("/files/bilu-12.deb");
    server.body = infoFile(QStringLiteral("12"), download);
    // The stored address fills the edit when the form is built, before any check.
    SystemInfo().url = QStringLiteral("http://old.example.cn/update");
    UpdateCheckForm form;
    EXPECT_EQ(form.edtUrl->text(), QStringLiteral("http://old.example.cn/update"));

    // Blanks are trimmed; a trailing "/" doubles before the file name.
    const QString address = server.base() + QStringLiteral("/update/");
    form.edtUrl->setText(QStringLiteral("  ") + address + QStringLiteral(" "));
    check(form, state);
    ASSERT_EQ(state.messages.shown().size(), 1);
    const MessageRequest &shown = state.messages.shown().front();
    EXPECT_EQ(shown.caption, QStringLiteral("系统提示"));
    EXPECT_TRUE(shown.text.contains(QStringLiteral("发现新的版本 12"))) << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains(download));
    EXPECT_TRUE(shown.text.contains(QStringLiteral("修正打印问题")));
    // The server receives the doubled slash as typed, so the address is not normalised.
    EXPECT_EQ(server.paths, QStringList{QStringLiteral("/update//QWRT.inf")});

    // The trimmed address goes to both the in-memory value and the program ini.
    EXPECT_EQ(SystemInfo().url, address);
    EXPECT_EQ(ReadIniString(ProgramIniFile(), QStringLiteral("UpdateURL"), QStringLiteral("url")), address);
}

TEST(UpdateCheck, NoNewerVersionAndFilesThatCannotBeRead)
{
    const QString current = QStringLiteral("没有发现新的版本，您目前已经是最新版本。");
    struct Case
    {
        const char *name;
        QByteArray status;
        QByteArray body;
        QString message; // empty: a failure
    };
    // A failure case leaves message empty. The too-large case appends MaxInfoBytes bytes after a
    // valid file, so size alone makes it fail.
    const QList<Case> cases = {
        {"the same version", "200 OK", infoFile(QStringLiteral("11")), current},
        {"an older version, compared by number", "200 OK", infoFile(QStringLiteral("9")), current},
        {"no version", "200 OK", "<html>not an information file</html>", QString()},
        {"no file", "404 Not Found", "missing", QString()},
        {"a file too large", "200 OK", infoFile(QStringLiteral("12")) + QByteArray(UpdateCheck::MaxInfoBytes, ';'), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::CleanState state;
        InfoServer server;
        server.status = c.status;
        server.body = c.body;
        UpdateCheckForm form;
        form.edtUrl->setText(server.base());
        check(form, state);
        ASSERT_EQ(state.messages.shown().size(), 1);
        const MessageRequest &shown = state.messages.shown().front();
        EXPECT_EQ(shown.caption, QStringLiteral("系统提示"));
        if (c.message.isEmpty()) {
            EXPECT_TRUE(shown.text.startsWith(QStringLiteral("检查更新失败"))) << shown.text.toStdString();
        } else {
            EXPECT_EQ(shown.text, c.message);
            EXPECT_EQ(shown.buttons, MsgButtons::Ok);
        }
        // The address is stored whatever the check found.
        EXPECT_EQ(ReadIniString(ProgramIniFile(), QStringLiteral("updateURL"), QStringLiteral("url")), server.base());
    }
}

TEST(UpdateCheck, AnAddressThatCannotBeReachedIsReported)
{
    test::CleanState state;
    // Once the block ends, the probe closes and its port has no listener, so connecting there is
    // refused.
    quint16 port = 0;
    {
        QTcpServer probe; // a port nobody listens on once it is closed
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    // Two ways to fail: a refused connection and a scheme other than HTTP.
    for (const QString &address : {QStringLiteral("http://127.0.0.1:%1").arg(port), QStringLiteral("ftp://example.cn/x")}) {
        SCOPED_TRACE(address.toStdString());
        // The messages are cleared because both rounds share one state.
        state.messages.clear();
        UpdateCheckForm form;
        form.edtUrl->setText(address);
        check(form, state);
        EXPECT_TRUE(state.messages.lastText().startsWith(QStringLiteral("检查更新失败")));
    }
}

TEST(UpdateCheck, VersionsCompareByNumberPartByPart)
{
    struct Case
    {
        QString available;
        bool newer;
    };
    // Parts compare as numbers, not as text: "100" beats the running version while "9" does not.
    // "11.1" is newer, "11.0" is not, and "v12" and an empty string are never newer.
    for (const Case &c : {Case{QStringLiteral("12"), true}, Case{QStringLiteral("11"), false}, Case{QStringLiteral("9"), false},
                          Case{QStringLiteral("100"), true}, Case{QStringLiteral("11.1"), true}, Case{QStringLiteral("11.0"), false},
                          Case{QStringLiteral("v12"), false}, Case{QString(), false}}) {
        SCOPED_TRACE(c.available.toStdString());
        EXPECT_EQ(IsNewerVersion(c.available, ProgramVersionNumber()), c.newer);
    }
    // The address is trimmed, then gets "/QWRT.inf" with a single slash when none trails.
    EXPECT_EQ(UpdateInfoFileAddress(QStringLiteral(" http://h/u ")), QStringLiteral("http://h/u/QWRT.inf"));
}
