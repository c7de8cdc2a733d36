/*
 * Tests how the program opens its databases. The first GetServerConnection on an empty test server
 * creates the schema and the installation rows, and later calls reuse the same connection.
 * Reconnecting never reinstalls over existing data. An account without rights to create or alter
 * tables gets a message naming the missing tables or columns, or the schema version, and no
 * changes are made. Shipped templates are added once per row, tracked by marks in bilu_schema. A
 * down server is reported and recovers later, a missing local file is reported and never created,
 * and the connection string formats are checked. Each test starts from test::CleanState and
 * chooses its server with test::UseServer before connecting.
 */
#include "core/gbk.h"
#include "core/inifile.h"
#include "core/password.h"
#include "services/connections.h"
#include "services/dictionary.h"
#include "services/installation.h"
#include "services/session.h"
#include "services/shippedfiles.h"
#include "services/systeminfo.h"

#include "platform/db/connection.h"
#include "platform/db/sql.h"

#include "support/clean_state.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace bilu;

namespace {

QString text(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    // Returns the first column of the first row as text. count() below does the same as an int.
    return selectValue(db, sql, values).toString();
}

int count(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    return selectValue(db, sql, values).toInt();
}

} // namespace

TEST(ServerConnection, FirstCallPreparesTheDatabaseAndLaterCallsReuseIt)
{
    test::CleanState state;
    test::TestDatabase server;
    test::UseServer(server);

    const QSqlDatabase db = GetServerConnection();
    ASSERT_TRUE(db.isOpen());
    // The connection id is the same on the second call, so the connection was reused rather than
    // reopened.
    const QString id = text(db, QStringLiteral("SELECT CONNECTION_ID()"));
    EXPECT_EQ(text(GetServerConnection(), QStringLiteral("SELECT CONNECTION_ID()")), id);
    EXPECT_TRUE(state.messages.shown().isEmpty());
    // The connection string kept in the session masks the password.
    EXPECT_TRUE(Session().ServerConnStr.contains(QStringLiteral("PASSWORD=******;"))); // never the password

    // Installation rows: the administrator and his unit, parameters and layout.
    const QSqlRecord admin = *selectRow(db, QStringLiteral("SELECT * FROM YHXX WHERE YHBH = 'admin'"));
    // The installed admin's stored hash verifies against 804317. His unit's parent is 000000.
    EXPECT_EQ(VerifyPassword(QStringLiteral("804317"), fieldText(admin, QStringLiteral("YHMM"))), PasswordCheck::Right);
    const QString dept = fieldText(admin, QStringLiteral("BMBH"));
    EXPECT_EQ(text(db, QStringLiteral("SELECT SJBMBH FROM BMXX WHERE BMBH = ?"), {dept}), QStringLiteral("000000"));
    EXPECT_EQ(text(db, QStringLiteral("SELECT DWMC FROM BMXX WHERE BMBH = ?"), {dept}), QStringLiteral("XX市应急管理局"));
    EXPECT_EQ(text(db, QStringLiteral("SELECT fontName FROM xtyhcs WHERE yhbh = 'admin'")), QStringLiteral("宋体"));
    // One layout per category, so that every kind prints with its own.
    EXPECT_EQ(text(db, QStringLiteral("SELECT print_ys FROM xtyhcs WHERE yhbh = 'admin'")), QStringLiteral("1"));
    EXPECT_FALSE(text(db, QStringLiteral("SELECT zdxx_ver FROM xtyhcs WHERE yhbh = 'admin'")).isEmpty());
    // ORDER BY id takes the first layout row, the general one with an empty lb. The other four
    // rows are the category layouts checked below.
    const QSqlRecord layout = *selectRow(db, QStringLiteral("SELECT * FROM dysz WHERE yhbh = 'admin' ORDER BY id"));
    EXPECT_EQ(fieldText(layout, QStringLiteral("lb")), QString());
    EXPECT_EQ(fieldText(layout, QStringLiteral("leftmargin")), QStringLiteral("2.8"));
    EXPECT_EQ(fieldText(layout, QStringLiteral("thnr_linespace")), QStringLiteral("29"));
    EXPECT_TRUE(fieldText(layout, QStringLiteral("gdnr")).startsWith(QStringLiteral("SL时间：{[thsj]}-520\r\n")));
    // Then the category layouts shipped in the administrator's folder.
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM dysz WHERE yhbh = 'admin'")), 5);
    // Each category layout carries its own category as blmc, the shared left margin, its own fixed
    // items and its own signature line.
    const struct
    {
        const char16_t *category;
        const char16_t *items;
        const char16_t *signature;
    } categories[] = {
        {u"陈述申辩笔录", u"WSR{[cswh]}-600\r\nSL案件名称：", u"\r\n陈述申辩人（签名）："},
        {u"现场检查记录", u"WSR{[jcwh]}-600\r\nSL被检查单位：", u"\r\n检查人员（签名）："},
        {u"勘验笔录", u"WSR{[kywh]}-600\r\nSL勘验时间：", u"\r\n当事人（签名）："},
        {u"听证笔录", u"SL案件名称：{[ajmc]}-470\r\nSL听证机关：", u"\r\n主持人（签名）："},
    };
    for (const auto &c : categories) {
        const QString category = QString::fromUtf16(c.category);
        const QSqlRecord row = *selectRow(db, QStringLiteral("SELECT * FROM dysz WHERE yhbh = 'admin' AND lb = ?"), {category});
        EXPECT_EQ(fieldText(row, QStringLiteral("blmc")), category);
        EXPECT_EQ(fieldText(row, QStringLiteral("leftmargin")), QStringLiteral("2.8"));
        EXPECT_TRUE(fieldText(row, QStringLiteral("gdnr")).startsWith(QString::fromUtf16(c.items))) << category.toStdString();
        EXPECT_TRUE(fieldText(row, QStringLiteral("thnr_qm_nr")).contains(QString::fromUtf16(c.signature))) << category.toStdString();
    }

    // Grantable administration items and the dictionary.
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM CDXX WHERE SFYX = 1")), AdministrationMenuItems().size());
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM zdlb")), DictionaryKinds().size());
    for (const DictionaryKind &kind : DictionaryKinds()) {
        SCOPED_TRACE(kind.code.toStdString());
        EXPECT_GT(count(db, QStringLiteral("SELECT COUNT(*) FROM zdxx WHERE zdbh = ? AND yhbh = 'admin' AND sfyx = 1"),
                        {kind.code}),
                  0);
    }
    EXPECT_EQ(text(db, QStringLiteral("SELECT lbmc FROM zdxx WHERE zdbh = 'GB/T 2261.1-2003' AND lbbh = '2'")),
              QStringLiteral("女"));
}

TEST(ServerConnection, AnExistingDatabaseIsLeftAlone)
{
    test::CleanState state;
    test::TestDatabase server;
    test::UseServer(server);
    {
        const QSqlDatabase db = GetServerConnection();
        // Edits the admin's name and his print_ys, and deletes one dictionary kind. A reinstall
        // would undo every one of these.
        execSql(db, QStringLiteral("UPDATE YHXX SET YHMC = '张三' WHERE YHBH = 'admin'"));
        execSql(db, QStringLiteral("DELETE FROM zdxx WHERE zdbh = 'FB THDD-2020'"));
        execSql(db, QStringLiteral("UPDATE xtyhcs SET print_ys = '0' WHERE yhbh = 'admin'"));
    }
    // Closing forces the next GetServerConnection to open afresh, which is where any preparation
    // would run again.
    CloseConnections();
    const QSqlDatabase db = GetServerConnection();
    EXPECT_EQ(text(db, QStringLiteral("SELECT YHMC FROM YHXX WHERE YHBH = 'admin'")), QStringLiteral("张三"));
    EXPECT_EQ(text(db, QStringLiteral("SELECT print_ys FROM xtyhcs WHERE yhbh = 'admin'")), QStringLiteral("0"));
    // Still exactly one user, and the deleted dictionary kind is not refilled.
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM YHXX")), 1);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM zdxx WHERE zdbh = 'FB THDD-2020'")), 0);
}

TEST(ServerConnection, ADataOnlyAccountUsesAPreparedDatabaseAndNamesWhatItCannotAdd)
{
    test::CleanState state;
    test::TestDatabase server;
    // clerk may only read and write data. own is the test's privileged connection, used to inspect
    // and alter the schema directly.
    const test::ServerAccount clerk = server.dataOnlyAccount();
    const QSqlDatabase own = server.connection();
    const auto tableCount = [&] {
        return count(own, QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?"),
                     {server.name()});
    };

    // A new database: nothing is made, and the message names what is missing.
    test::UseServer(server, clerk);
    // With no tables, the connection is invalid. Exactly one message lists the missing tables,
    // starting with bilu_schema and separated by 、, and asks for an account with create, alter and
    // index rights. No table was created.
    EXPECT_FALSE(GetServerConnection().isValid());
    ASSERT_EQ(state.messages.shown().size(), 1);
    EXPECT_TRUE(state.messages.lastText().startsWith(QStringLiteral("数据库缺少表 bilu_schema、")));
    EXPECT_TRUE(state.messages.lastText().contains(QStringLiteral("、YHXX、")));
    EXPECT_TRUE(state.messages.lastText().contains(QStringLiteral("请先用有建表、修改表和建索引权限的数据库账号连接一次")));
    EXPECT_EQ(tableCount(), 0);

    // Once an account with those rights has connected, the data-only account works.
    test::UseServer(server);
    ASSERT_TRUE(GetServerConnection().isOpen());
    const int tables = tableCount();
    test::UseServer(server, clerk);
    const QSqlDatabase db = GetServerConnection();
    ASSERT_TRUE(db.isOpen());
    EXPECT_EQ(state.messages.shown().size(), 1);
    EXPECT_EQ(text(db, QStringLiteral("SELECT CURRENT_USER()")), clerk.user + QStringLiteral("@localhost"));
    EXPECT_EQ(execCount(db, QStringLiteral("UPDATE YHXX SET YHMC = '张三' WHERE YHBH = 'admin'")), 1);

    // A database of another version: the missing column, or only the version, is named.
    struct Case
    {
        const char *change;
        const char *message;
    };
    // Both cases mark the fingerprint as 'older'. Dropping BZ makes clerk's message name that
    // column, and with no change only the version is named. Each privileged reconnect afterwards
    // restores the schema without adding tables or losing data.
    const Case cases[] = {
        {"ALTER TABLE YHXX DROP COLUMN BZ", "数据库缺少列 YHXX.BZ，当前数据库账号没有建表和修改表的权限。"},
        {"", "数据库的表结构版本与本程序不一致，当前数据库账号没有建表和修改表的权限。"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        if (*c.change)
            execSql(own, QString::fromUtf8(c.change));
        execSql(own, QStringLiteral("UPDATE bilu_schema SET value = 'older' WHERE name = 'fingerprint'"));
        test::UseServer(server, clerk);
        EXPECT_FALSE(GetServerConnection().isValid());
        EXPECT_TRUE(state.messages.lastText().startsWith(QString::fromUtf8(c.message))) << state.messages.lastText().toStdString();
        test::UseServer(server);
        ASSERT_TRUE(GetServerConnection().isOpen());
    }
    EXPECT_EQ(tableCount(), tables);
    EXPECT_EQ(text(own, QStringLiteral("SELECT YHMC FROM YHXX WHERE YHBH = 'admin'")), QStringLiteral("张三"));
}

// The shipped question and export templates (the administrator's folder and its indexes)
// are the administrator's valid public rows of a new server. A server lacking one (made by
// an earlier version) gets it at its next connection, also on a data-only account, and
// every user's stamp moves so that his next login copies it; a row once added is never
// added again nor overwritten: an edited one stays edited, a deleted one deleted, and a
// number taken by another row keeps that row.
TEST(ServerConnection, ShippedTemplatesArriveOnceAsTheAdministratorsPublicRows)
{
    test::CleanState state;
    test::TestDatabase server;
    test::UseServer(server);
    ASSERT_TRUE(GetServerConnection().isOpen());
    const QSqlDatabase db = server.connection();

    // Every shipped question template and export document, under its index's number.
    const auto index = [](const QString &folder, const QString &section) {
        QMap<QString, QString> entries;
        // Reads one section of a shipped zdxx.ini. Each key prefixed with XT becomes a template
        // number (MBBH), mapped to its name.
        for (const auto &[key, name] : IniFile(ShippedPath(folder + QStringLiteral("/zdxx.ini"))).entries(section))
            entries.insert(QStringLiteral("XT") + key, name);
        return entries;
    };
    const auto shipped = [](const QString &file) {
        QFile f(ShippedPath(file));
        // Returns the shipped file's bytes, or an empty array when it cannot be opened.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QMap<QString, QString> questions = index(QStringLiteral("local/提问模板"), QStringLiteral("笔录类别"));
    ASSERT_EQ(questions.size(), 5);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM thmb")), questions.size());
    for (auto it = questions.cbegin(); it != questions.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const auto row = selectRow(db, QStringLiteral("SELECT * FROM thmb WHERE MBBH = ?"), {it.key()});
        ASSERT_TRUE(row);
        EXPECT_EQ(fieldText(*row, QStringLiteral("MBMC")), it.value() + QStringLiteral("模板"));   // as its file
        // The question content is the GBK-decoded text of the shipped file. LBBH is the zdxx
        // number whose name matches the template name, and the flags SFYX, SFGK and MRBJ read 1, 1
        // and 0.
        EXPECT_EQ(fieldText(*row, QStringLiteral("MBNR")),
                  Gbk::decode(shipped(QStringLiteral("local/提问模板/") + it.value() + QStringLiteral("模板.txt"))));
        EXPECT_EQ(fieldText(*row, QStringLiteral("LBBH")),
                  text(db, QStringLiteral("SELECT lbbh FROM zdxx WHERE zdbh = 'FB BLLB-2020' AND lbmc = ?"), {it.value()}));
        EXPECT_EQ(fieldText(*row, QStringLiteral("SFYX")) + fieldText(*row, QStringLiteral("SFGK")) + fieldText(*row, QStringLiteral("MRBJ")),
                  QStringLiteral("110"));
        EXPECT_EQ(fieldText(*row, QStringLiteral("YHBH")), QStringLiteral("admin"));
    }
    const QMap<QString, QString> exports = index(QStringLiteral("local/导出模板"), QStringLiteral("导出文件类型"));
    QStringList documents;
    for (const QString &file : ShippedFiles(QStringLiteral("local/导出模板"))) {
        if (file.endsWith(QStringLiteral(".docx")))
            documents << file;
    }
    QStringList indexed;
    for (const QString &name : exports)
        indexed << name + QStringLiteral(".docx");
    indexed.sort();
    // documents keeps ShippedFiles' order while indexed is sorted, so equality also requires that
    // order to be sorted.
    EXPECT_EQ(indexed, documents);   // the index names every shipped document, and only those
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM dcmb")), exports.size());
    for (auto it = exports.cbegin(); it != exports.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const auto row = selectRow(db, QStringLiteral("SELECT * FROM dcmb WHERE MBBH = ?"), {it.key()});
        ASSERT_TRUE(row);
        EXPECT_EQ(fieldText(*row, QStringLiteral("MBMC")), it.value());
        EXPECT_EQ(fieldText(*row, QStringLiteral("WJMC")), it.value() + QStringLiteral(".docx"));
        // The export document is stored as raw bytes identical to the shipped file.
        EXPECT_EQ(row->value(QStringLiteral("wdnr")).toByteArray(), shipped(QStringLiteral("local/导出模板/") + it.value() + QStringLiteral(".docx")));
        EXPECT_EQ(fieldText(*row, QStringLiteral("SFYX")) + fieldText(*row, QStringLiteral("SFGK")) + fieldText(*row, QStringLiteral("YHBH")),
                  QStringLiteral("11admin"));
    }

    // An earlier version's server: a template it never had; the administrator's edit and
    // deletion; a number another row took.
    const QString old = QStringLiteral("2001-01-01 00:00:00");
    // User 0101 gets old stamps for both template kinds, so the check can show which stamp moves.
    execSql(db, QStringLiteral("INSERT INTO xtyhcs (yhbh, thmb_ver, dcmb_ver) VALUES ('0101', ?, ?)"), {old, old});
    // XT03 loses both its row and its bilu_schema mark, so it looks never shipped and comes back.
    // XT02 loses only its row, so the mark keeps it deleted. XT04 loses its mark, but user 0101's
    // own row now holds that number and is kept.
    execSql(db, QStringLiteral("DELETE FROM thmb WHERE MBBH = 'XT03'"));
    execSql(db, QStringLiteral("DELETE FROM bilu_schema WHERE name = 'shipped thmb XT03'"));
    execSql(db, QStringLiteral("UPDATE thmb SET MBNR = '问：改过的？' WHERE MBBH = 'XT01'"));
    execSql(db, QStringLiteral("DELETE FROM thmb WHERE MBBH = 'XT02'"));
    execSql(db, QStringLiteral("DELETE FROM thmb WHERE MBBH = 'XT04'"));
    execSql(db, QStringLiteral("DELETE FROM bilu_schema WHERE name = 'shipped thmb XT04'"));
    execSql(db, QStringLiteral("INSERT INTO thmb (LBBH, MBBH, MBMC, MBNR, YHBH) VALUES ('01', 'XT04', '本人模板', '问：', '0101')"));
    execSql(db, QStringLiteral("UPDATE dcmb SET wdnr = 'edited' WHERE MBBH = 'XT0205'"));
    CloseConnections();
    // The data-only account still adds the missing shipped row, and shows no message.
    test::UseServer(server, server.dataOnlyAccount());
    ASSERT_TRUE(GetServerConnection().isOpen());
    EXPECT_TRUE(state.messages.shown().isEmpty());

    EXPECT_EQ(text(db, QStringLiteral("SELECT MBMC FROM thmb WHERE MBBH = 'XT03'")), questions.value(QStringLiteral("XT03")) + QStringLiteral("模板"));
    EXPECT_EQ(text(db, QStringLiteral("SELECT MBNR FROM thmb WHERE MBBH = 'XT01'")), QStringLiteral("问：改过的？"));
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM thmb WHERE MBBH = 'XT02'")), 0);
    EXPECT_EQ(text(db, QStringLiteral("SELECT MBMC FROM thmb WHERE MBBH = 'XT04'")), QStringLiteral("本人模板"));
    EXPECT_EQ(text(db, QStringLiteral("SELECT wdnr FROM dcmb WHERE MBBH = 'XT0205'")), QStringLiteral("edited"));
    // Only XT02 is missing from thmb. dcmb keeps its size, because the edited XT0205 was not
    // replaced.
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM thmb")), questions.size() - 1);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM dcmb")), exports.size());
    // Question templates were added, export templates not.
    EXPECT_GT(text(db, QStringLiteral("SELECT thmb_ver FROM xtyhcs WHERE yhbh = '0101'")), old);
    // left(10) compares only the day, so it ignores how the stored time is formatted.
    EXPECT_EQ(text(db, QStringLiteral("SELECT dcmb_ver FROM xtyhcs WHERE yhbh = '0101'")).left(10), old.left(10));
}

TEST(ServerConnection, ServerDownShowsTheMessageAndALaterCallConnects)
{
    test::CleanState state;
    test::TestDatabase server;
    test::UseServer(server);
    // Points the server address at a socket file that does not exist under the test root.
    SystemInfo().ServerIP = state.root.file(QStringLiteral("no-server.sock"));

    EXPECT_FALSE(GetServerConnection().isValid());
    ASSERT_EQ(state.messages.shown().size(), 1);
    const MessageRequest &shown = state.messages.shown().front();
    // The failure gives one Stop message with an OK button.
    EXPECT_EQ(shown.text, QStringLiteral("连接数据库服务器:出错，确认服务器上是否正确安装了数据库1！"));
    EXPECT_EQ(shown.caption, QStringLiteral("提示"));
    EXPECT_EQ(shown.icon, MsgIcon::Stop);
    EXPECT_EQ(shown.buttons, MsgButtons::Ok);

    SystemInfo().ServerIP = server.socket(); // the server is up now
    // Once the address is right the next call connects without another message, so a failure is
    // not remembered.
    EXPECT_TRUE(GetServerConnection().isOpen());
    EXPECT_EQ(state.messages.shown().size(), 1);
}

TEST(LocalConnection, AMissingFileIsReportedAndNeverCreated)
{
    test::CleanState state;
    // With no local file the connection is invalid, the message is shown, and no file appears.
    EXPECT_FALSE(GetLocalConnection().isValid());
    EXPECT_EQ(state.messages.lastText(), QStringLiteral("连接数据库服务器:出错，确认服务器上是否正确安装了数据库！"));
    EXPECT_FALSE(QFileInfo::exists(LocalDatabaseFile()));
}

TEST(LocalConnection, OpensAPreparedFile)
{
    test::CleanState state;
    // Writing data/.keep creates the data folder that CreateLocalDatabase writes into.
    state.root.writeBytes(QStringLiteral("data/.keep"), {});
    QString error;
    ASSERT_TRUE(CreateLocalDatabase(&error)) << error.toStdString();

    const QSqlDatabase db = GetLocalConnection();
    ASSERT_TRUE(db.isOpen());
    EXPECT_TRUE(state.messages.shown().isEmpty());
    // The row for admin is found by 'ADMIN', so YHBH lookups here ignore case. His unit is
    // L000000.
    const QSqlRecord admin = *selectRow(db, QStringLiteral("SELECT * FROM YHXX WHERE YHBH = 'ADMIN'")); // any case
    EXPECT_EQ(fieldText(admin, QStringLiteral("BMBH")), QStringLiteral("L000000"));
    EXPECT_EQ(VerifyPassword(QStringLiteral("804317"), fieldText(admin, QStringLiteral("YHMM"))), PasswordCheck::Right);
    EXPECT_TRUE(Session().LocalConnStr.startsWith(QStringLiteral("Provider=Microsoft.JET.OLEDB.4.0;Data Source=")));
}

TEST(ConnectionStrings, KeepTheOriginalTexts)
{
    // Both texts must match exactly. The first wraps the password in single quotes. The second
    // separates pairs with "; " and ends with OPTION=3 and no semicolon.
    EXPECT_EQ(FormatJetConnStr(QStringLiteral("C:\\x\\data\\local.mdb"), QStringLiteral("pw")),
              QStringLiteral("Provider=Microsoft.JET.OLEDB.4.0;Data Source=C:\\x\\data\\local.mdb;"
                             "Jet OLEDB:Database Password='pw'"));
    EXPECT_EQ(FormatMySqlConnStr(QStringLiteral("h"), QStringLiteral("d"), QStringLiteral("u"), QStringLiteral("p")),
              QStringLiteral("Driver={MySQL ODBC 5.3 Unicode Driver}; SERVER=h; DATABASE=d; USER=u; PASSWORD=p; OPTION=3"));
}
