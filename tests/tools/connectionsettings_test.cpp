// The connection settings window: what it stores, when it takes effect, and its checks
// against a real server (with and without TLS) and the local database file.
#include "tools/connectionsettings.h"
#include "tools/connectionwindows.h"

#include "core/gbk.h"
#include "platform/db/sql.h"
#include "services/connections.h"
#include "services/showmsg.h"
#include "services/systeminfo.h"

#include "support/clean_state.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace bilu;

namespace {

QString iniPath()
{
    return ProgramIniFile();
}

// Fills only the four server fields (host, database, user, password); the TLS switch, the CA file
// and the local password keep whatever the window loaded.
void fillServer(ConnectionSettingsForm &form, const QString &host, const QString &database, const QString &user,
                const QString &password)
{
    form.edtTargetIP->setText(host);
    form.edtTargetSid->setText(database);
    form.edtTargetUser->setText(user);
    form.edtTargetPass->setText(password);
}

// Runs the openssl command line tool and reports success only if it ends within 30 seconds with
// exit code 0; output and errors go into one channel that is never read. If openssl cannot be
// started, waitForFinished returns false, so the caller's ASSERT stops the test.
bool runOpenssl(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

// A certificate authority of its own with a key beside it (EC keys: quick to make).
bool makeAuthority(const QString &dir, const QString &name)
{
    // Writes name.pem, a self-signed certificate valid for two days, and name-key.pem, left
    // unencrypted by -nodes, into dir. The subject carries the name, so "ca" and "other" are
    // distinct authorities.
    return runOpenssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"), dir + QStringLiteral("/%1-key.pem").arg(name), QStringLiteral("-out"),
                       dir + QStringLiteral("/%1.pem").arg(name), QStringLiteral("-days"), QStringLiteral("2"),
                       QStringLiteral("-subj"), QStringLiteral("/CN=Bilu test %1").arg(name)});
}

} // namespace

TEST(ConnectionSettings, ValuesAreStoredEncipheredAsTypedAndReadAtTheNextStart)
{
    // A fresh state holds no settings file yet, so LoadSystemInfo gives the window its built-in
    // values to show.
    test::CleanState state;
    LoadSystemInfo();
    ConnectionSettingsForm form;
    // The window shows the values in use.
    EXPECT_EQ(form.edtTargetSid->text(), QStringLiteral("zovr"));
    EXPECT_EQ(form.edtTargetPass->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form.edtLclPass->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(form.chkTLS->isChecked());

    // The blanks around the host and the password are deliberate: after the next start both come
    // back with their blanks, so saving does not trim them.
    fillServer(form, QStringLiteral(" db.example.cn "), QStringLiteral("执法库"), QStringLiteral("bilu"),
               QStringLiteral(" S3cret-pw "));
    form.edtLclPass->setText(QStringLiteral("本地口令"));
    form.chkTLS->setChecked(true);
    form.edtCAFile->setText(QStringLiteral("/etc/bilu/ca.pem"));
    form.show();
    // Saving does not apply the values. It only asks for a restart under the caption "提示" and
    // closes the window.
    form.btnLogin->click();
    EXPECT_EQ(state.messages.texts(), QStringList{QStringLiteral("请重新运行程序!")});
    EXPECT_EQ(state.messages.shown().front().caption, QStringLiteral("提示"));
    EXPECT_FALSE(form.isVisible());
    // The running program keeps what it read at start.
    EXPECT_EQ(SystemInfo().DBName, QStringLiteral("zovr"));
    EXPECT_EQ(SystemInfo().ServerTLS, QStringLiteral("0"));

    // Each typed value is looked for in its GBK encoding, the form a plain-text value would take
    // in the file. The CA path is checked through its "/etc/bilu" prefix.
    const QByteArray raw = state.root.readBytes(QStringLiteral("bilu.ini"));
    for (const QString &plain : {QStringLiteral("S3cret-pw"), QStringLiteral("db.example.cn"), QStringLiteral("执法库"),
                                 QStringLiteral("本地口令"), QStringLiteral("/etc/bilu")})
        EXPECT_FALSE(raw.contains(Gbk::encode(plain))) << plain.toStdString();

    LoadSystemInfo(); // the next start
    const TSystemInfo &info = SystemInfo();
    EXPECT_EQ(info.ServerIP, QStringLiteral(" db.example.cn "));
    EXPECT_EQ(info.DBName, QStringLiteral("执法库"));
    EXPECT_EQ(info.DBUser, QStringLiteral("bilu"));
    EXPECT_EQ(info.DBUserPass, QStringLiteral(" S3cret-pw "));
    EXPECT_EQ(info.DBPassword, QStringLiteral("本地口令"));
    const ServerAddress address = ServerAddressOf(info);
    EXPECT_TRUE(address.tls);
    EXPECT_EQ(address.caFile, QStringLiteral("/etc/bilu/ca.pem"));
    // The count is still 1, the restart notice, so reading the stored values raised no message.
    EXPECT_EQ(state.messages.shown().size(), 1); // read without complaint
}

TEST(ConnectionSettings, RequiredValuesAreCheckedInOrderAndARefusedSaveWritesNothing)
{
    struct Case
    {
        const char *name;
        std::function<QLineEdit *(ConnectionSettingsForm &)> blank; // empties one value, returns its edit
        QString message;                                   // empty: saved
    };
    // Each case blanks one field while the others keep their loaded values, so the message must
    // name exactly that field. MessageText(1, label) is the "required" text built around the
    // field's label. An empty message marks the one field that may stay blank.
    const QList<Case> cases = {
        {"database", [](ConnectionSettingsForm &f) { return f.edtTargetSid; }, MessageText(1, QStringLiteral("数据库名"))},
        {"user", [](ConnectionSettingsForm &f) { return f.edtTargetUser; }, MessageText(1, QStringLiteral("数据库登录用户名"))},
        {"server password", [](ConnectionSettingsForm &f) { return f.edtTargetPass; }, MessageText(1, QStringLiteral("数据库登录密码"))},
        {"local password", [](ConnectionSettingsForm &f) { return f.edtLclPass; }, MessageText(1, QStringLiteral("本地数据库登录密码"))},
        {"server address", [](ConnectionSettingsForm &f) { return f.edtTargetIP; }, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new clean state per case, so a settings file saved by an earlier case cannot hide a
        // refused save in this one.
        test::CleanState state;
        LoadSystemInfo();
        ConnectionSettingsForm form;
        QLineEdit *edit = c.blank(form);
        edit->setText(QStringLiteral("   ")); // blanks only count as empty
        form.btnLogin->click();
        if (c.message.isEmpty()) {
            EXPECT_EQ(state.messages.texts(), QStringList{QStringLiteral("请重新运行程序!")});
            continue;
        }
        EXPECT_EQ(state.messages.texts(), QStringList{c.message});
        // After a refusal the focus goes back to the field that was blanked.
        EXPECT_EQ(form.focusWidget(), edit);
        EXPECT_FALSE(QFileInfo::exists(iniPath()));
    }
}

TEST(ConnectionSettings, TheServerCheckTriesTheTypedValuesAndStoresNothing)
{
    test::CleanState state;
    test::TestDatabase server;
    ConnectionSettingsForm form;
    // The test server is reached through its socket path typed as the host, and its user has an
    // empty password.
    fillServer(form, server.socket(), server.name(), test::TestDatabase::user(), QString());
    form.FlatButton2->click();
    EXPECT_EQ(state.messages.texts(), QStringList{QStringLiteral("连接成功!")});

    state.messages.clear();
    form.edtTargetSid->setText(QStringLiteral("no_such_database"));
    form.FlatButton2->click();
    // A failed check shows two messages: a short failure with the Stop icon, then the driver's
    // reason, which here names the unknown database.
    ASSERT_EQ(state.messages.shown().size(), 2);
    EXPECT_EQ(state.messages.shown()[0].text, QStringLiteral("连接失败!"));
    EXPECT_EQ(state.messages.shown()[0].icon, MsgIcon::Stop);
    EXPECT_TRUE(state.messages.shown()[1].text.startsWith(QStringLiteral("连接服务器失败，错误原因：")));
    EXPECT_TRUE(state.messages.shown()[1].text.contains(QStringLiteral("no_such_database")));
    // After a failed server check the focus goes to the host field, whichever value was wrong.
    EXPECT_EQ(form.focusWidget(), form.edtTargetIP);

    // The test server offers no TLS: a check that requires it fails.
    state.messages.clear();
    form.edtTargetSid->setText(server.name());
    // The CA file stays empty, yet the check must still fail: the reason names TLS because the
    // server offers none.
    form.chkTLS->setChecked(true);
    form.FlatButton2->click();
    ASSERT_EQ(state.messages.shown().size(), 2);
    EXPECT_EQ(state.messages.shown()[0].text, QStringLiteral("连接失败!"));
    EXPECT_TRUE(state.messages.shown()[1].text.contains(QStringLiteral("TLS")));
    // None of the three checks wrote a settings file, whether it succeeded or failed.
    EXPECT_FALSE(QFileInfo::exists(iniPath()));
}

TEST(ConnectionSettings, TheLocalCheckOpensTheDatabaseFileAndNeverMakesIt)
{
    test::CleanState state;
    ConnectionSettingsForm form;
    // Without a local database file the check fails and puts the focus on the local password. It
    // must not create the file as a side effect.
    form.FlatButton3->click();
    ASSERT_EQ(state.messages.shown().size(), 2);
    EXPECT_EQ(state.messages.shown()[0].text, QStringLiteral("连接失败!"));
    EXPECT_EQ(form.focusWidget(), form.edtLclPass);
    EXPECT_FALSE(QFileInfo::exists(LocalDatabaseFile()));

    state.messages.clear();
    QString error;
    // The data folder has to exist before CreateLocalDatabase can make the file in it.
    ASSERT_TRUE(QDir().mkpath(state.root.file(QStringLiteral("data"))));
    ASSERT_TRUE(CreateLocalDatabase(&error)) << error.toStdString();
    form.FlatButton3->click();
    EXPECT_EQ(state.messages.texts(), QStringList{QStringLiteral("连接成功!")});
}

// A server of its own that speaks TLS with a certificate of a test authority.
TEST(ConnectionSettings, ATlsConnectionIsVerifiedAgainstTheCaFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString d = dir.path();
    ASSERT_TRUE(makeAuthority(d, QStringLiteral("ca")));
    ASSERT_TRUE(makeAuthority(d, QStringLiteral("other")));
    // Makes a new EC key and a certificate request for CN=localhost, the name the server
    // certificate is issued to.
    ASSERT_TRUE(runOpenssl({QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                            d + QStringLiteral("/server-key.pem"), QStringLiteral("-out"), d + QStringLiteral("/server.csr"),
                            QStringLiteral("-subj"), QStringLiteral("/CN=localhost")}));
    // Signs the request with the "ca" authority for two days. -CAcreateserial writes a serial file
    // next to ca.pem in the temporary folder.
    ASSERT_TRUE(runOpenssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), d + QStringLiteral("/server.csr"),
                            QStringLiteral("-CA"), d + QStringLiteral("/ca.pem"), QStringLiteral("-CAkey"),
                            d + QStringLiteral("/ca-key.pem"), QStringLiteral("-CAcreateserial"), QStringLiteral("-out"),
                            d + QStringLiteral("/server.pem"), QStringLiteral("-days"), QStringLiteral("2")}));
    const QString serverDir = d + QStringLiteral("/server");
    QString error;
    ASSERT_TRUE(test::MariaDbServer::start(serverDir, &error,
                                           {QStringLiteral("--ssl-cert=") + d + QStringLiteral("/server.pem"),
                                            QStringLiteral("--ssl-key=") + d + QStringLiteral("/server-key.pem")}))
        << error.toStdString();
    // The destructor stops the server on every way out of the test, including a failed ASSERT,
    // which returns from the test function early.
    struct Stop
    {
        QString dir;
        ~Stop() { test::MariaDbServer::stop(dir); }
    } stop{serverDir};

    test::CleanState state;
    const QString socket = test::MariaDbServer::socketPath(serverDir);
    // TLS is on and the CA file is the test authority's certificate, so the server's certificate
    // verifies and the first check succeeds.
    ConnectionValues values{socket, QStringLiteral("mysql"), QStringLiteral("root"), QString(), QStringLiteral("x"),
                            true, d + QStringLiteral("/ca.pem")};
    EXPECT_TRUE(TryServerConnection(values, &error)) << error.toStdString();

    struct Case
    {
        const char *name;
        QString socket;
        QString caFile;
    };
    // Three ways verification must fail: a certificate that is not signed by the given authority,
    // a CA file that does not exist, and a server without TLS (the shared test server).
    for (const Case &c : {Case{"another authority", socket, d + QStringLiteral("/other.pem")},
                          Case{"a missing CA file", socket, d + QStringLiteral("/missing.pem")},
                          Case{"a server without TLS", test::testMariaDbSocket(), d + QStringLiteral("/ca.pem")}}) {
        SCOPED_TRACE(c.name);
        // Each case starts from the accepted values and changes only the socket and the CA file,
        // so the failure comes from that change alone.
        ConnectionValues refused = values;
        refused.ServerIP = c.socket;
        refused.caFile = c.caFile;
        // The error is cleared first, so a non-empty error can only come from this attempt.
        error.clear();
        EXPECT_FALSE(TryServerConnection(refused, &error));
        EXPECT_FALSE(error.isEmpty());
    }

    // Stored, the switch and the CA file are what the program connects with at the next start.
    ASSERT_TRUE(StoreConnectionValues(values, &error));
    LoadSystemInfo();
    const QString name = QStringLiteral("tls_check");
    // The connection opens from the reloaded SystemInfo, so it uses only what
    // StoreConnectionValues wrote.
    ASSERT_TRUE(openServerConnection(name, ServerAddressOf(SystemInfo()), &error)) << error.toStdString();
    {
        // Ssl_cipher is empty for an unencrypted session. Column 1 is the Value column of the
        // Variable_name/Value row.
        const std::optional<QSqlRecord> cipher =
            selectRow(QSqlDatabase::database(name, false), QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_cipher'"));
        ASSERT_TRUE(cipher.has_value());
        EXPECT_FALSE(cipher->value(1).toString().isEmpty());
        // The connection is closed and its handles leave scope before removeDatabase, which Qt
        // warns about while a connection is still in use.
        QSqlDatabase::database(name, false).close();
    }
    QSqlDatabase::removeDatabase(name);
}
