/*
 * Checks LoadUserSettings and LoadLocalSettings, which fill the shared session with a user's
 * parameters and print layout. The network loader takes the user's xtyhcs and dysz rows, falls
 * back to the administrator's rows, and then to a built-in default for each empty or unusable
 * field. The layout row is chosen from the requested category and print_ys, and that choice also
 * decides whether files are synchronised. An unreachable server makes the load return false with
 * one message and leaves the session empty. The local loader reads the same settings from a user
 * folder's ini files and picks that folder from the user number.
 */
#include "network_fixture.h"

#include "core/gbk.h"
#include "services/systeminfo.h"
#include "services/usersettings.h"

#include <QDir>
#include <QFileInfo>

using namespace bilu;

// No extra rows are added, so each test adds what it needs to NetworkFixture's database.
class LoadUserSettingsTest : public NetworkFixture
{
};

TEST_F(LoadUserSettingsTest, AUserWithoutRowsGetsTheAdministratorsAndEveryDefault)
{
    // User 0101 has no rows of its own in this test, so these administrator values are the ones
    // the loader reads.
    exec(QStringLiteral("UPDATE xtyhcs SET fontsize = '', print_ys = '1', xtcs_ver = '2030-05-06 07:08:09' WHERE yhbh = 'admin'"));
    // Each bad value gets its default: 'abc' and '0' for margins, and empty strings for thnr_hs
    // and pageheight. The usable 1.5 is kept.
    exec(QStringLiteral("UPDATE dysz SET thnr_hs = '', leftmargin = 'abc', topmargin = '0', rightmargin = '1.5', "
                        "pageheight = '', blmc = '管理员标题' WHERE yhbh = 'admin'"));

    ASSERT_TRUE(LoadUserSettings(QStringLiteral("调查询问笔录")));
    const SessionState &s = Session();
    EXPECT_EQ(s.UserParams.fontName, QStringLiteral("宋体"));
    EXPECT_EQ(s.UserParams.fontsize, QStringLiteral("16"));
    EXPECT_EQ(s.ServerStamps.xtcs_ver, QStringLiteral("2030-05-06 07:08:09"));
    const PrintLayout &p = s.PrintLayout;
    EXPECT_EQ(p.thnr_hs, QStringLiteral("22"));
    // A margin that is not a number takes its default without failing the rest of the load.
    EXPECT_DOUBLE_EQ(p.leftmargin, 2.8); // not a number: the default, the load goes on
    // A zero margin counts as unset, so the default 3.7 replaces it.
    EXPECT_DOUBLE_EQ(p.topmargin, 3.7);
    EXPECT_DOUBLE_EQ(p.rightmargin, 1.5);
    EXPECT_EQ(p.pageheight, QStringLiteral("854"));
    EXPECT_EQ(p.dwmc_font, QStringLiteral("宋体"));
    EXPECT_EQ(p.print_fgf, QStringLiteral("`"));
    EXPECT_TRUE(p.print_hg.startsWith(QStringLiteral("0,40,80,120,")));
    // The administrator's general row serves a category it was not made for: its title is not taken.
    EXPECT_EQ(p.blmc, QStringLiteral("调查询问笔录"));
    EXPECT_EQ(p.gdnr.value(0), QStringLiteral("SL时间：{[thsj]}-520"));
    // The signature lines come from the administrator's row, since user 0101 has none.
    EXPECT_EQ(p.thnr_qm_nr.size(), 4);
    EXPECT_EQ(s.EditionLabel, NetworkEditionLabel());
    // A category of its own was asked for: no synchronisation.
    EXPECT_FALSE(QFileInfo::exists(state.root.file(QStringLiteral("0101"))));
}

TEST_F(LoadUserSettingsTest, TheLayoutRowFollowsTheCategoryAndPrintYs)
{
    // print_ys is bound here only to create the row; each case below overwrites it.
    exec(QStringLiteral("INSERT INTO xtyhcs (yhbh, fontName, print_ys) VALUES ('0101', '仿宋', ?)"), {QStringLiteral("1")});
    exec(QStringLiteral("INSERT INTO dysz (yhbh, lb, dwmc, blmc, gdnr) VALUES ('0101', '', '通用单位', '通用标题', ?)"),
         {QStringLiteral("SA{[a]}-1\r\nSB{[b]}-2\r\n")});
    // The category row has an empty title, so the loader uses the category name as the title.
    exec(QStringLiteral("INSERT INTO dysz (yhbh, lb, dwmc, blmc) VALUES ('0101', '现场检查记录', '检查单位', '')"));

    struct Case
    {
        const char *printYs;
        QString category;
        QString dwmc;
        QString blmc;
        bool synchronised;
    };
    const QList<Case> cases = {
        {"1", QStringLiteral("现场检查记录"), QStringLiteral("检查单位"), QStringLiteral("现场检查记录"), false},
        // No row of that category for the user or admin: the first administrator row.
        {"1", QStringLiteral("听证笔录"), QStringLiteral("XX市应急管理局"), QStringLiteral("听证笔录"), false},
        // One layout for all: the general row, and the synchronisation runs.
        {"0", QStringLiteral("现场检查记录"), QStringLiteral("通用单位"), QStringLiteral("通用标题"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.category.toStdString() + " print_ys " + c.printYs);
        // The stored print_ys changes before the session is reset, so each load reads the case's
        // value.
        exec(QStringLiteral("UPDATE xtyhcs SET print_ys = ? WHERE yhbh = '0101'"), {QString::fromLatin1(c.printYs)});
        // The reset clears the user number, which is set again afterwards.
        ResetSession();
        Session().CurrentUserNo = QStringLiteral("0101");
        ASSERT_TRUE(LoadUserSettings(c.category));
        EXPECT_EQ(Session().UserParams.fontName, QStringLiteral("仿宋"));
        EXPECT_EQ(Session().PrintLayout.dwmc, c.dwmc);
        EXPECT_EQ(Session().PrintLayout.blmc, c.blmc);
        EXPECT_EQ(QFileInfo::exists(state.root.file(QStringLiteral("0101/ver.ini"))), c.synchronised);
    }
    // After the last case the general row is in use, and its trailing CR LF leaves no empty third
    // entry.
    EXPECT_EQ(Session().PrintLayout.gdnr, (QStringList{QStringLiteral("SA{[a]}-1"), QStringLiteral("SB{[b]}-2")}));
}

TEST_F(LoadUserSettingsTest, AnUnreachableServerLeavesTheSessionAsItWas)
{
    // Closing the connections makes the loader reconnect, and with the address below, no server
    // can be reached.
    CloseConnections();
    SystemInfo().ServerIP = state.root.file(QStringLiteral("down.sock"));
    EXPECT_FALSE(LoadUserSettings(QString()));
    EXPECT_EQ(state.messages.shown().size(), 1);
    // None of these fields is filled, because the load stops before touching the session.
    EXPECT_EQ(Session().UserParams.fontName, QString());
    EXPECT_EQ(Session().EditionLabel, QString());
    EXPECT_EQ(Session().UserFolder, QString());
}

TEST(LoadLocalSettings, ReadsTheUsersFilesAndTheLayoutOfTheCategory)
{
    test::CleanState state;
    state.root.writeGbkText(QStringLiteral("0101/sys/dwsz.ini"),
             QStringLiteral("[docInfo]\nfontName=楷体\nfontSize=\n[UnitInfo]\nUnitName=某某区应急管理局\nprint_ys=1\n"
                            "update=1\nver=单机版\nprint_hg=0,30,60\n"));
    state.root.writeGbkText(QStringLiteral("0101/sys/dysz.ini"),
             QStringLiteral("[页面设置]\nleftmargin=2.5\n[笔录名称设置]\nblmc=\n[单位名称设置]\ndwmc=通用\n"));
    state.root.writeGbkText(QStringLiteral("0101/sys/dysz_调查询问笔录.ini"),
             QStringLiteral("[页面设置]\nleftmargin=abc\ntopmargin=0.0\npageheight=900\n[单位名称设置]\ndwmc=询问专用\n"));

    struct Case
    {
        QString lb;
        QString dwmc;
        double left;
        QString blmc;
    };
    // The first case has its own category file and keeps that file's empty title. The second case
    // has none, so it uses the general dysz.ini and takes the category name as its title.
    for (const Case &c : {Case{QStringLiteral("调查询问笔录"), QStringLiteral("询问专用"), 2.8, QString()},
                          Case{QStringLiteral("听证笔录"), QStringLiteral("通用"), 2.5, QStringLiteral("听证笔录")}}) {
        SCOPED_TRACE(c.lb.toStdString());
        // The loader chooses the layout file from the session's category, so lb must be set before
        // the call.
        Session().PrintLayout.lb = c.lb;
        LoadLocalSettings(QStringLiteral("0101"));
        const SessionState &s = Session();
        EXPECT_EQ(s.UserFolder, QStringLiteral("0101"));
        EXPECT_EQ(s.UserParams.fontName, QStringLiteral("楷体"));
        EXPECT_EQ(s.UserParams.fontsize, QStringLiteral("16"));
        EXPECT_EQ(s.UnitInfo.UnitName, QStringLiteral("某某区应急管理局"));
        EXPECT_EQ(s.UpdateFlag, QStringLiteral("1"));
        EXPECT_EQ(s.StoredVersion, QStringLiteral("单机版"));
        EXPECT_EQ(s.PrintLayout.print_hg, QStringLiteral("0,30,60"));
        EXPECT_EQ(s.PrintLayout.dwmc, c.dwmc);
        EXPECT_DOUBLE_EQ(s.PrintLayout.leftmargin, c.left);
        EXPECT_DOUBLE_EQ(s.PrintLayout.topmargin, 3.7);
        EXPECT_EQ(s.PrintLayout.pageheight, QStringLiteral("854"));
        EXPECT_EQ(s.PrintLayout.blmc, c.blmc); // a category's own file keeps an empty title
        EXPECT_EQ(s.EditionLabel, StandaloneEditionLabel());
    }
}

TEST(LoadLocalSettings, ChoosesTheUserFolder)
{
    test::CleanState state;
    for (const char *folder : {"0101", "admin"})
        QDir().mkpath(state.root.file(QString::fromLatin1(folder)));
    struct Case
    {
        const char *userNo;
        const char *folder;
    };
    // A user with a folder gets it, and an unknown user gets "local". admin also gets "local"
    // despite having a folder, and "../0101" gets "local" rather than a path outside the root. An
    // empty user number gives an empty folder.
    for (const Case &c : {Case{"0101", "0101"}, Case{"0202", "local"}, Case{"admin", "local"}, Case{"", ""},
                          Case{"../0101", "local"}}) {
        SCOPED_TRACE(c.userNo);
        LoadLocalSettings(QString::fromLatin1(c.userNo));
        EXPECT_EQ(Session().UserFolder, QString::fromLatin1(c.folder));
    }
    // Without any file: the complete default set.
    const SessionState &s = Session();
    // No ini file exists in any of these folders, so every field shows its built-in default.
    EXPECT_EQ(s.UserParams.print_line_zs, QStringLiteral("28"));
    EXPECT_EQ(s.UserParams.longDatetime, QString());
    EXPECT_EQ(s.PrintLayout.footer_ym_wz, QStringLiteral("右下角"));
    EXPECT_DOUBLE_EQ(s.PrintLayout.bottommargin, 3.4);
    EXPECT_EQ(s.UnitInfo.UnitName, QString());
}
