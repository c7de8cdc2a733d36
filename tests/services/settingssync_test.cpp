/*
 * Checks that the network login copies a user's server rows into the data root. The copied rows
 * are parameters, print layouts, question templates, laws, dictionary lists and export and report
 * documents, and each step records its server stamp in ver.ini or bilu.ini once it completes.
 * SyncTest adds rows for user 0101 on top of NetworkFixture's database, and every version column
 * holds the same stamp T. A key that reads T therefore marks a finished step, and an empty read
 * marks one that did not run or failed. login() replays a fresh start and then loads with no
 * category. snapshot() and changed() compare the whole tree between loads, which proves that
 * unchanged stamps leave every file untouched.
 */
#include "network_fixture.h"

#include "core/gbk.h"
#include "core/inifile.h"
#include "services/datamodule.h"
#include "services/shippedfiles.h"
#include "services/systeminfo.h"
#include "services/usersettings.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <sys/stat.h>

using namespace bilu;

namespace {

// The same stamp is bound to all seven version columns, so the tests can compare every ver.ini and
// bilu.ini key against this one string.
const QString T = QStringLiteral("2030-01-01 00:00:00");

// Every file under the data root with its inode and bytes: a rewritten file gets a new
// inode (files are replaced whole), so an unchanged inode means "not written".
QMap<QString, std::pair<quint64, QByteArray>> snapshot(const QString &root)
{
    QMap<QString, std::pair<quint64, QByteArray>> files;
    // QDir::Hidden also catches dot files, so a hidden file written by a sync step still counts as
    // a change.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The struct is zero-initialised, so the recorded inode is defined even when stat reports
        // nothing.
        struct stat st{};
        ::stat(QFile::encodeName(path).constData(), &st);
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        // Keys drop the root's prefix, so two snapshots of the same root line up path by path.
        files.insert(path.mid(root.size()), {quint64(st.st_ino), f.readAll()});
    }
    return files;
}

// Lists the paths in after that are new or whose inode or bytes differ from before. Only after is
// walked, so a file deleted between the snapshots is not reported.
QStringList changed(const QMap<QString, std::pair<quint64, QByteArray>> &before,
                    const QMap<QString, std::pair<quint64, QByteArray>> &after)
{
    QStringList out;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        // The pair comparison needs both the inode and the contents to match, so a file rewritten
        // with identical bytes still shows as changed.
        if (!before.contains(it.key()) || before.value(it.key()) != it.value())
            out << it.key();
    }
    return out;
}

} // namespace

class SyncTest : public NetworkFixture
{
protected:
    // Seeds user 0101's rows on top of the base database, so every test starts with one known set
    // of server data.
    void SetUp() override
    {
        // The base setup runs first so that the connection and data root exist before the inserts.
        NetworkFixture::SetUp();
        // The seven placeholders bind T in order to xtcs_ver through flfg_ver. print_ys '0'
        // selects one general layout, and in that case an uncategorised load goes on to
        // synchronise.
        exec(QStringLiteral("INSERT INTO xtyhcs (yhbh, fontName, fontsize, underline, colorsplit, reask, longDatetime, "
                            "g_thqzkg, sfzh_jc, print_ys, print_zwhyys, print_line_zs, SJSC, xtcs_ver, dysz_ver, zdxx_ver, "
                            "thmb_ver, cbmb_ver, dcmb_ver, flfg_ver) VALUES ('0101', '仿宋', '18', '0', '1', '1', '1', '', "
                            "'0', '0', '2', '30', '0', ?, ?, ?, ?, ?, ?, ?)"),
             {T, T, T, T, T, T, T});
        // This is the general layout row, with lb empty and leftmargin empty. Its two CR LF
        // separated gdnr lines become keys 0 and 1 of dysz_gdnr.ini, and the second signature line
        // becomes key 1 of dysz_thnrqm.ini.
        exec(QStringLiteral("INSERT INTO dysz (yhbh, lb, dwmc, leftmargin, blmc, gdnr, thnr_qm_nr) "
                            "VALUES ('0101', '', '测试单位', '', '通用标题', ?, ?)"),
             {QStringLiteral("SL时间：{[thsj]}-520\r\nSL地点：{[thdd]}-520"), QStringLiteral("被询问人：\r\n询问人：")});
        // This category row alone puts a blmc into the category's own file, dysz_调查询问笔录.ini.
        exec(QStringLiteral("INSERT INTO dysz (yhbh, lb, dwmc, blmc) VALUES ('0101', '调查询问笔录', '询问单位', '询问笔录')"));
        // The four template rows cover an own valid template (01), another user's public one (02),
        // another user's private one (03) and an own invalidated one (04). Only 01 and 02 may
        // reach the index.
        const QString template_ = QStringLiteral("INSERT INTO thmb (LBBH, MBBH, MBMC, MBNR, YHBH, SFYX, SFGK) VALUES ('01', ?, ?, ?, ?, ?, ?)");
        exec(template_, {QStringLiteral("01"), QStringLiteral("本人模板"), QStringLiteral("问：a\r\n答：b"), QStringLiteral("0101"), 1, 0});
        exec(template_, {QStringLiteral("02"), QStringLiteral("公开模板"), QStringLiteral("问：c"), QStringLiteral("0202"), 1, 1});
        exec(template_, {QStringLiteral("03"), QStringLiteral("他人模板"), QStringLiteral("问：d"), QStringLiteral("0202"), 1, 0});
        exec(template_, {QStringLiteral("04"), QStringLiteral("作废模板"), QStringLiteral("问：e"), QStringLiteral("0101"), 0, 0});
        // The law row is the administrator's, under category 101, and the synchronisation gives
        // that category a heading key of its own in the shared index.
        exec(QStringLiteral("INSERT INTO FLFG (FGBH, FGMC, FGNR, LBBH, YHBH, SFYX, SFGK) VALUES "
                            "('1010001', '中华人民共和国安全生产法', '第一条\r\n第二条', '101', 'admin', 1, 1)"));
        // The explicit sizes keep the byte strings exact at 9 and 8 bytes, and the test later
        // compares the written files against the same literals.
        exec(QStringLiteral("INSERT INTO dcmb (MBBH, MBMC, WJMC, wdnr, YHBH) VALUES ('D1', '询问笔录导出', '调查询问笔录.docx', ?, 'admin')"),
             {QByteArray("PK\x03\x04 docx", 9)});
        exec(QStringLiteral("INSERT INTO cbmb (MBBH, MBMC, WJMC, wdnr, YHBH) VALUES ('C1', '呈批表', '呈批表.doc', ?, 'admin')"),
             {QByteArray("\xD0\xCF\x11\xE0 doc", 8)});
        // This row of 0101's own dictionary list is expected under key 90 of [谈话地点] in
        // sys/zdxx.ini.
        exec(QStringLiteral("INSERT INTO zdxx (zdbh, lbbh, lbmc, yhbh) VALUES ('FB THDD-2020', '90', '本人常用地点', '0101')"));
        // The unit name has no database row; the parameters step copies it from the session into
        // dwsz.ini.
        Session().UnitInfo.UnitName = QStringLiteral("某单位");
    }

    // A new run: the session as at start, then the network login's load.
    bool login()
    {
        // Clears the session so that nothing from the previous load can satisfy the checks.
        ResetSession();
        // Constructing the data module reads the start-up keys and clears CurrentUserNo, as the
        // DataModule test shows, so the user number must be set after this line.
        Tdm_share module;
        Session().CurrentUserNo = QStringLiteral("0101");
        // ResetSession has cleared the unit name, so it is restored for the parameters step.
        Session().UnitInfo.UnitName = QStringLiteral("某单位");
        // An empty category combined with the seeded print_ys '0' is the case that runs the
        // synchronisation.
        return LoadUserSettings(QString());
    }

    // The server stamps loaded without synchronising (a category of its own).
    void loadStamps()
    {
        // With print_ys '1', a load with a category of its own fills the session's stamps without
        // synchronising. The tests that use this then call SyncServerSettings directly.
        exec(QStringLiteral("UPDATE xtyhcs SET print_ys = '1' WHERE yhbh = '0101'"));
        ASSERT_TRUE(LoadUserSettings(QStringLiteral("调查询问笔录")));
    }

    // Reads one key from a file under the data root, relative to it. An absent file or key reads
    // as an empty string, which is how the tests detect a stamp that was never written.
    QString ini(const QString &relative, const QString &section, const QString &key)
    {
        return ReadIniString(state.root.file(relative), section, key);
    }
};

TEST_F(SyncTest, AFirstSyncWritesEveryStepIntoAFreshUserFolder)
{
    ASSERT_TRUE(login());
    const SessionState &s = Session();
    EXPECT_EQ(s.UserFolder, QStringLiteral("0101"));
    // The law folder sits beside the user folders rather than inside 0101, because laws are shared
    // by all users.
    for (const char *folder : {"0101/sys", "0101/呈报模板", "0101/导出模板", "0101/提问模板", "0101/导出文件", "0101/视频照片",
                               "0101/temp", "法律法规"})
        EXPECT_TRUE(QFileInfo(state.root.file(QString::fromUtf8(folder))).isDir()) << folder;

    for (const char *key : {"xtcs", "dysz", "zdxx", "thmb", "cbmb", "dcmb"})
        EXPECT_EQ(ini(QStringLiteral("0101/ver.ini"), QStringLiteral("更新版本"), QString::fromLatin1(key)), T) << key;
    // The law stamp goes to the shared bilu.ini, not the user's ver.ini, matching the shared
    // folder its files go to.
    EXPECT_EQ(ini(QStringLiteral("bilu.ini"), QStringLiteral("Data"), QStringLiteral("flfg")), T);

    // Parameters and unit texts.
    EXPECT_EQ(ini(QStringLiteral("0101/sys/dwsz.ini"), QStringLiteral("docInfo"), QStringLiteral("fontName")), QStringLiteral("仿宋"));
    EXPECT_EQ(ini(QStringLiteral("0101/sys/dwsz.ini"), QStringLiteral("UnitInfo"), QStringLiteral("UnitName")), QStringLiteral("某单位"));
    EXPECT_EQ(ini(QStringLiteral("0101/sys/dwsz.ini"), QStringLiteral("UnitInfo"), QStringLiteral("print_line_zs")), QStringLiteral("30"));

    // Layouts: one file per category, an empty margin as its default, the lists as numbered keys.
    EXPECT_EQ(ini(QStringLiteral("0101/sys/dysz.ini"), QStringLiteral("页面设置"), QStringLiteral("leftmargin")), QStringLiteral("2.8"));
    EXPECT_EQ(ini(QStringLiteral("0101/sys/dysz.ini"), QStringLiteral("单位名称设置"), QStringLiteral("dwmc")), QStringLiteral("测试单位"));
    // The general file carries no title key at all; only category files do.
    EXPECT_FALSE(IniFile(state.root.file(QStringLiteral("0101/sys/dysz.ini"))).value(QStringLiteral("笔录名称设置"), QStringLiteral("blmc")));
    EXPECT_EQ(ini(QStringLiteral("0101/sys/dysz_调查询问笔录.ini"), QStringLiteral("单位名称设置"), QStringLiteral("dwmc")),
              QStringLiteral("询问单位"));
    // A category's own file carries its title, which no loader would fill in.
    EXPECT_EQ(ini(QStringLiteral("0101/sys/dysz_调查询问笔录.ini"), QStringLiteral("笔录名称设置"), QStringLiteral("blmc")),
              QStringLiteral("询问笔录"));
    // Two gdnr lines give exactly the keys 0 and 1, in order.
    EXPECT_EQ(IniFile(state.root.file(QStringLiteral("0101/sys/dysz_gdnr.ini"))).keys(QStringLiteral("笔录规定内容文字显示设置")),
              (QStringList{QStringLiteral("0"), QStringLiteral("1")}));
    EXPECT_EQ(ini(QStringLiteral("0101/sys/dysz_thnrqm.ini"), QStringLiteral("谈话内容签名内容设置"), QStringLiteral("1")),
              QStringLiteral("询问人："));
    // The session keeps the layout the loader chose, not the last row copied.
    EXPECT_EQ(s.PrintLayout.dwmc, QStringLiteral("测试单位"));
    // The category row was copied to disk after the general row, yet the session still holds the
    // general row's unit and title.
    EXPECT_EQ(s.PrintLayout.blmc, QStringLiteral("通用标题"));

    // Templates: own, administrator's and public valid ones, as GBK text with CR LF.
    const QString index = QStringLiteral("0101/提问模板/zdxx.ini");
    EXPECT_EQ(ini(index, QStringLiteral("笔录类别"), QStringLiteral("01")), QStringLiteral("本人模板"));
    EXPECT_EQ(ini(index, QStringLiteral("笔录类别"), QStringLiteral("02")), QStringLiteral("公开模板"));
    // 03 belongs to another user and is not public, and 04 has SFYX 0, so neither gets an index
    // entry.
    EXPECT_EQ(ini(index, QStringLiteral("笔录类别"), QStringLiteral("03")), QString());
    EXPECT_EQ(ini(index, QStringLiteral("笔录类别"), QStringLiteral("04")), QString());
    // The text gains a trailing CR LF and is stored GBK-encoded, so "问：a\r\n答：b" becomes
    // "问：a\r\n答：b\r\n" before encoding.
    EXPECT_EQ(state.root.readBytes(QStringLiteral("0101/提问模板/本人模板.txt")), Gbk::encode(QStringLiteral("问：a\r\n答：b\r\n")));

    // Laws, in the shared folder, with their category headings.
    EXPECT_EQ(ini(QStringLiteral("法律法规/zdxx.ini"), QStringLiteral("法规类别"), QStringLiteral("101")), QStringLiteral("【法律】"));
    EXPECT_EQ(ini(QStringLiteral("法律法规/zdxx.ini"), QStringLiteral("法规类别"), QStringLiteral("1010001")),
              QStringLiteral("中华人民共和国安全生产法"));
    EXPECT_EQ(state.root.readBytes(QStringLiteral("法律法规/中华人民共和国安全生产法.txt")), Gbk::encode(QStringLiteral("第一条\r\n第二条\r\n")));

    // Dictionary lists by list name; export and report templates with their documents.
    EXPECT_EQ(ini(QStringLiteral("0101/sys/zdxx.ini"), QStringLiteral("性别代码"), QStringLiteral("2")), QStringLiteral("女"));
    EXPECT_EQ(ini(QStringLiteral("0101/sys/zdxx.ini"), QStringLiteral("谈话地点"), QStringLiteral("90")), QStringLiteral("本人常用地点"));
    EXPECT_EQ(ini(QStringLiteral("0101/导出模板/zdxx.ini"), QStringLiteral("导出文件类型"), QStringLiteral("D1")), QStringLiteral("询问笔录导出"));
    EXPECT_EQ(state.root.readBytes(QStringLiteral("0101/导出模板/调查询问笔录.docx")), QByteArray("PK\x03\x04 docx", 9));
    // The report index maps the key to the document's file name, WJMC, whereas the export index
    // maps it to the template name, MBMC.
    EXPECT_EQ(ini(QStringLiteral("0101/呈报模板/zdxx.ini"), QStringLiteral("文书呈请类别"), QStringLiteral("C1")), QStringLiteral("呈批表.doc"));
    EXPECT_EQ(state.root.readBytes(QStringLiteral("0101/呈报模板/呈批表.doc")), QByteArray("\xD0\xCF\x11\xE0 doc", 8));
}

// The templates a new server holds from its installation reach an officer's first login:
// every shipped export document in his 导出模板 with its index entry, where the inspection
// list looks, and the shipped question templates in his 提问模板.
TEST_F(SyncTest, TheShippedTemplatesReachAnOfficersFolders)
{
    ASSERT_TRUE(login());
    // A shipped file that cannot be opened reads as empty bytes.
    const auto shipped = [](const QString &file) {
        QFile f(ShippedPath(file));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const IniFile exports(ShippedPath(QStringLiteral("local/导出模板/zdxx.ini")));
    const auto documents = exports.entries(QStringLiteral("导出文件类型"));
    // The shipped export index is expected to hold exactly 40 documents, so adding or removing one
    // fails this test first.
    ASSERT_EQ(documents.size(), 40);
    for (const auto &[key, name] : documents) {
        SCOPED_TRACE(name.toStdString());
        // Shipped keys are prefixed "XT" in the officer's index; a shipped key k appears as XTk.
        // This keeps them apart from server template numbers such as D1.
        EXPECT_EQ(ini(QStringLiteral("0101/导出模板/zdxx.ini"), QStringLiteral("导出文件类型"), QStringLiteral("XT") + key), name);
        // (the fixture's own row D1 writes 调查询问笔录.docx after the shipped one)
        if (name != QStringLiteral("调查询问笔录")) {
            EXPECT_EQ(state.root.readBytes(QStringLiteral("0101/导出模板/") + name + QStringLiteral(".docx")),
                      shipped(QStringLiteral("local/导出模板/") + name + QStringLiteral(".docx")));
        }
    }
    const IniFile questions(ShippedPath(QStringLiteral("local/提问模板/zdxx.ini")));
    for (const auto &[key, name] : questions.entries(QStringLiteral("笔录类别"))) {
        SCOPED_TRACE(name.toStdString());
        // Under the shipped file's name, which the survey and hearing editors read as their
        // default template.
        EXPECT_EQ(ini(QStringLiteral("0101/提问模板/zdxx.ini"), QStringLiteral("笔录类别"), QStringLiteral("XT") + key),
                  name + QStringLiteral("模板"));
        EXPECT_EQ(state.root.readBytes(QStringLiteral("0101/提问模板/") + name + QStringLiteral("模板.txt")),
                  shipped(QStringLiteral("local/提问模板/") + name + QStringLiteral("模板.txt")));
    }
}

TEST_F(SyncTest, UnchangedStampsWriteNothingAndAChangedStampRewritesOnlyItsStep)
{
    ASSERT_TRUE(login());
    const auto first = snapshot(state.root.path());

    // The second login with unchanged stamps must leave every inode and byte as the first login
    // left them.
    ASSERT_TRUE(login());
    EXPECT_EQ(changed(first, snapshot(state.root.path())), QStringList());

    exec(QStringLiteral("UPDATE thmb SET MBNR = '问：新', GXSJ = '2031-01-01 00:00:00' WHERE MBBH = '01'"));
    exec(QStringLiteral("UPDATE xtyhcs SET thmb_ver = '2031-01-01 00:00:00' WHERE yhbh = '0101'"));
    ASSERT_TRUE(login());
    // Only ver.ini and the one changed template differ. 公开模板.txt and the template index keep their
    // old inodes although the thmb step ran.
    EXPECT_EQ(changed(first, snapshot(state.root.path())),
              (QStringList{QStringLiteral("0101/ver.ini"), QStringLiteral("0101/提问模板/本人模板.txt")}));
    EXPECT_EQ(state.root.readBytes(QStringLiteral("0101/提问模板/本人模板.txt")), Gbk::encode(QStringLiteral("问：新\r\n")));
}

TEST_F(SyncTest, NamesThatWouldLeaveTheirFolderAreRefusedAndTheRestSyncs)
{
    // The six rows carry a parent-relative name, a separator or an "=" that would break an ini
    // key. Each of them is expected among the refused names.
    exec(QStringLiteral("INSERT INTO thmb (LBBH, MBBH, MBMC, MBNR, YHBH) VALUES ('01', '05', '../逃逸', 'x', '0101')"));
    exec(QStringLiteral("INSERT INTO FLFG (FGBH, FGMC, FGNR, LBBH, YHBH) VALUES ('1010002', '../../x', 'x', '101', 'admin')"));
    exec(QStringLiteral("INSERT INTO dcmb (MBBH, MBMC, WJMC, wdnr, YHBH) VALUES ('D2', 'x', '../x.docx', 'x', 'admin')"));
    exec(QStringLiteral("INSERT INTO cbmb (MBBH, MBMC, WJMC, wdnr, YHBH) VALUES ('C2', 'x', 'sub/x.doc', 'x', 'admin')"));
    exec(QStringLiteral("INSERT INTO dysz (yhbh, lb) VALUES ('0101', '../../x')"));
    exec(QStringLiteral("INSERT INTO zdxx (zdbh, lbbh, lbmc, yhbh) VALUES ('FB THDD-2020', 'a=b', 'x', '0101')"));
    // Stamps come from the session, so SyncServerSettings below can run without a login.
    loadStamps();

    const SyncResult result = SyncServerSettings();
    // Refused rows do not fail their step: it still completes and writes its stamp.
    EXPECT_EQ(result.stepsFailed, QStringList());
    EXPECT_EQ(result.refusedNames.size(), 6);
    for (const char *key : {"dysz", "zdxx", "thmb", "cbmb", "dcmb"})
        EXPECT_EQ(ini(QStringLiteral("0101/ver.ini"), QStringLiteral("更新版本"), QString::fromLatin1(key)), T) << key;
    EXPECT_EQ(ini(QStringLiteral("bilu.ini"), QStringLiteral("Data"), QStringLiteral("flfg")), T);

    // Every file stays in its folder; the good rows arrived.
    const QDir root(state.root.path());
    QDirIterator it(state.root.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = root.relativeFilePath(it.next());
        // Paths are taken relative to the root, so any file written outside it would start with
        // "..".
        EXPECT_FALSE(relative.startsWith(QStringLiteral("..")));
        EXPECT_NE(QFileInfo(relative).fileName(), QStringLiteral("x.txt"));
        EXPECT_NE(QFileInfo(relative).fileName(), QStringLiteral("x.docx"));
        EXPECT_NE(QFileInfo(relative).fileName(), QStringLiteral("逃逸.txt"));
    }
    EXPECT_FALSE(QFileInfo::exists(state.root.file(QStringLiteral("../x.txt"))));
    EXPECT_TRUE(QFileInfo::exists(state.root.file(QStringLiteral("0101/提问模板/本人模板.txt"))));
    EXPECT_TRUE(QFileInfo::exists(state.root.file(QStringLiteral("法律法规/中华人民共和国安全生产法.txt"))));
    // The category layout file still arrives alongside the refused dysz row.
    EXPECT_TRUE(QFileInfo::exists(state.root.file(QStringLiteral("0101/sys/dysz_调查询问笔录.ini"))));
}

TEST_F(SyncTest, AFailingStepKeepsItsStampAndTheLaterStepsRun)
{
    loadStamps();
    // With thmb gone, the template step's query fails while every other table stays intact.
    exec(QStringLiteral("DROP TABLE thmb"));
    const SyncResult result = SyncServerSettings();
    EXPECT_EQ(result.stepsFailed, QStringList{QStringLiteral("thmb")});
    // The failed step's stamp stays empty, so the next synchronisation tries that step again.
    EXPECT_EQ(ini(QStringLiteral("0101/ver.ini"), QStringLiteral("更新版本"), QStringLiteral("thmb")), QString());
    // The steps after thmb still run and stamp T.
    for (const char *key : {"xtcs", "dysz", "zdxx", "cbmb", "dcmb"})
        EXPECT_EQ(ini(QStringLiteral("0101/ver.ini"), QStringLiteral("更新版本"), QString::fromLatin1(key)), T) << key;
    EXPECT_EQ(ini(QStringLiteral("bilu.ini"), QStringLiteral("Data"), QStringLiteral("flfg")), T);
}

TEST_F(SyncTest, AFailedConnectionStopsTheDatabaseStepsWithOneMessage)
{
    loadStamps();
    // Closing the open connections forces the next database access to reconnect, and with the
    // address below, nowhere does a server listen.
    CloseConnections();
    SystemInfo().ServerIP = state.root.file(QStringLiteral("down.sock"));
    const SyncResult result = SyncServerSettings();
    EXPECT_TRUE(result.connectionFailed);
    // Six database steps fail, but the connection error is shown only once.
    EXPECT_EQ(state.messages.shown().size(), 1);
    EXPECT_EQ(result.stepsFailed.size(), 6);
    // The parameters need no database; every other stamp stays behind.
    EXPECT_EQ(ini(QStringLiteral("0101/ver.ini"), QStringLiteral("更新版本"), QStringLiteral("xtcs")), T);
    EXPECT_EQ(ini(QStringLiteral("0101/ver.ini"), QStringLiteral("更新版本"), QStringLiteral("dysz")), QString());
    EXPECT_EQ(ini(QStringLiteral("bilu.ini"), QStringLiteral("Data"), QStringLiteral("flfg")), QString());
}

TEST_F(SyncTest, TheAdministratorSynchronisesIntoLocal)
{
    // This test skips login(), so the fixture's session is used with the administrator's user
    // number.
    Session().CurrentUserNo = QStringLiteral("admin");
    ASSERT_TRUE(LoadUserSettings(QString()));
    // The administrator's files go to the shared "local" folder instead of a folder named after
    // the user number.
    EXPECT_EQ(Session().UserFolder, QStringLiteral("local"));
    EXPECT_EQ(ini(QStringLiteral("local/sys/zdxx.ini"), QStringLiteral("性别代码"), QStringLiteral("1")), QStringLiteral("男"));
    EXPECT_FALSE(ini(QStringLiteral("local/ver.ini"), QStringLiteral("更新版本"), QStringLiteral("zdxx")).isEmpty());
}
