#include "print/printsettings.h"

#include "core/error.h"
#include "services/printlayoutfiles.h"

#include "print/printsettings_fixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace bilu;

namespace {

using test::BodySection;
using test::CountSection;
using test::FooterSection;
using test::TitleSection;
using test::UnitSection;

// What the form would hold for the session's layout, unchanged.
PrintSettingsValues shownValues(LayoutScope scope, const QString &category)
{
    const PrintLayout &l = Session().PrintLayout;
    PrintSettingsValues v;
    v.scope = scope;
    v.category = category;
    for (const MarginKey &k : marginKeys())
        v.texts.insert(k.key, FormatMargin(l.*k.member));
    for (const LayoutKey &k : layoutKeys())
        v.texts.insert(k.key, l.*k.member);
    v.texts.insert(QStringLiteral("footer_ym_gs"), PageNumberStyleText(l.footer_ym_gs));
    v.items = ReadItemLines(CategorySuffix());
    for (const QString &item : v.items)
        v.ticks.append(ItemBoxTicked(item));
    return v;
}

} // namespace

TEST(PrintSettings, PageWidthFromTheMargins)
{
    const struct
    {
        double left, right;
        const char *width;
    } rows[] = {{2.8, 2.2, "605"}, {2.8, 2.6, "590"}, {2.5, 2.5, "606"}, {0.1, 0.1, "786"}};
    for (const auto &r : rows)
        EXPECT_EQ(PageWidthForMargins(r.left, r.right), QLatin1String(r.width)) << r.left << " " << r.right;
}

// A save changes an item only where its box changed, and then only its show flag, so a
// form saved unchanged writes every item back as it was.
TEST(PrintSettings, ItemRewrite)
{
    const struct
    {
        const char16_t *value;
        bool ticked;
        const char16_t *saved;
    } rows[] = {
        {u"SL时间：{[thsj]}-520", true, u"SL时间：{[thsj]}-520"},
        {u"SL时间：{[thsj]}-520", false, u"FL时间：{[thsj]}-520"},
        {u"FL时间：{[thsj]}-520", true, u"SL时间：{[thsj]}-520"},
        // "W" items keep their flag while ticked, "WS" as well as "W".
        {u"WSR{[jcwh]}-600", true, u"WSR{[jcwh]}-600"},
        {u"WL在场人：{[qtcyry]}-470", true, u"WL在场人：{[qtcyry]}-470"},
        {u"WSL工作单位：{[gzdw]}-300", false, u"FL工作单位：{[gzdw]}-300"},
        {u"WL工作单位：{[gzdw]}-300", false, u"FL工作单位：{[gzdw]}-300"},
        // Alignment letters, Latin letters of a caption and empty braces stay.
        {u"SCL性别-60", true, u"SCL性别-60"},
        {u"SL电话(Tel)：{[thdx_lxfs]}-200", false, u"FL电话(Tel)：{[thdx_lxfs]}-200"},
        {u"SL分{}-0", false, u"FL分{}-0"},
        {u"F{}-80", true, u"S{}-80"},
        // An item without a flag gets one in front.
        {u"sL地点：{[thdd]}-520", false, u"sL地点：{[thdd]}-520"},
        {u"sL地点：{[thdd]}-520", true, u"SsL地点：{[thdd]}-520"},
        {u"", true, u"S"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(SavedItemValue(QString::fromUtf16(r.value), r.ticked), QString::fromUtf16(r.saved))
            << QString::fromUtf16(r.value).toStdString();
}

TEST(PrintSettings, ItemBoxes)
{
    EXPECT_EQ(ItemBoxCaption(QStringLiteral("WSL工作单位：{[gzdw]}-300")), QStringLiteral("工作单位"));
    EXPECT_EQ(ItemBoxCaption(QStringLiteral("SR{[thsj_kn]}年-60")), QStringLiteral("年"));
    EXPECT_EQ(ItemBoxCaption(QStringLiteral("SL询问地点:-400")), QStringLiteral("询问地点"));
    EXPECT_EQ(ItemBoxCaption(QStringLiteral("S")), QString());
    for (const char16_t *ticked : {u"S{}-1", u"W{}-1", u"WS{}-1"})
        EXPECT_TRUE(ItemBoxTicked(QString::fromUtf16(ticked)));
    for (const char16_t *unticked : {u"F{}-1", u"s{}-1", u"w{}-1", u""})
        EXPECT_FALSE(ItemBoxTicked(QString::fromUtf16(unticked)));

    // A box that would pass the edge starts the next row; the first of a row never moves.
    const QList<QPoint> placed = ItemBoxPositions({100, 300, 300, 200, 900, 50}, 789);
    const QList<QPoint> expected = {{10, 20}, {110, 20}, {410, 20}, {10, 45}, {10, 70}, {10, 95}};
    EXPECT_EQ(placed, expected);
}

TEST(PrintSettings, Categories)
{
    test::SettingsFixture f;
    EXPECT_EQ(PrintSettingsCategories().first(), QStringLiteral("调查询问笔录"));
    QFile::remove(f.state.root.file(QStringLiteral("local/提问模板/zdxx.ini")));
    EXPECT_EQ(PrintSettingsCategories(),
              (QStringList{QStringLiteral("谈话笔录"), QStringLiteral("讯问笔录"), QStringLiteral("询问笔录")}));
}

// The uniform scope writes dysz.ini and dysz_gdnr.ini and sets print_ys "0".
TEST(PrintSettings, SaveUniform)
{
    test::SettingsFixture f;
    PrintSettingsValues v = shownValues(LayoutScope::Uniform, QStringLiteral("询问笔录"));
    v.texts[QStringLiteral("leftmargin")] = QStringLiteral(" 2.8 ");
    v.texts[QStringLiteral("rightmargin")] = QStringLiteral("2.2");
    v.texts[QStringLiteral("thcs_style")] = QStringLiteral("阿拉伯数字[1]");
    v.texts[QStringLiteral("dwmc1_top")] = QStringLiteral("  ");
    v.texts[QStringLiteral("gdnr_linespace")] = QString();
    v.texts[QStringLiteral("footer_ym_wz")] = QStringLiteral("右上角 ");
    PrintLayout layout = Session().PrintLayout;
    UserParams params = Session().UserParams;
    ASSERT_FALSE(SavePrintSettings(v, layout, params));

    const QString file = QStringLiteral("dysz.ini");
    EXPECT_EQ(f.value(file, PageSection, QStringLiteral("leftmargin")), QStringLiteral("2.8"));
    EXPECT_EQ(f.value(file, PageSection, QStringLiteral("pagewidth")), QStringLiteral("605"));
    EXPECT_EQ(f.value(file, PageSection, QStringLiteral("pageheight")), QStringLiteral("854"));
    EXPECT_EQ(f.value(file, UnitSection, QStringLiteral("dwmc1_top")), QStringLiteral("0"));
    EXPECT_EQ(v.texts[QStringLiteral("dwmc1_top")], QStringLiteral("0"));   // the box shows it too
    EXPECT_EQ(f.value(file, QStringLiteral("笔录规定内容设置"), QStringLiteral("gdnr_linespace")), QString());
    EXPECT_EQ(layout.footer_ym_wz, QStringLiteral("右上角"));
    // Kept as the file holds them: keys the save never writes, the count in this scope,
    // a page-number style the list does not hold.
    EXPECT_EQ(f.value(file, CountSection, QStringLiteral("thcs_style")), QStringLiteral("中文数字[一]"));
    EXPECT_EQ(f.value(file, TitleSection, QStringLiteral("blmc_")), QStringLiteral("旧值"));
    EXPECT_EQ(f.value(file, BodySection, QStringLiteral("thnr_linespace")), QStringLiteral("33"));
    EXPECT_EQ(f.value(file, FooterSection, QStringLiteral("footer_height")), QStringLiteral("50"));
    EXPECT_EQ(f.value(file, FooterSection, QStringLiteral("footer_fgx")), QStringLiteral("1"));
    EXPECT_EQ(f.value(file, FooterSection, QStringLiteral("footer_ym_gs")), QStringLiteral("5"));
    // Members without a control.
    EXPECT_EQ(f.value(file, TitleSection, QStringLiteral("blmc_topline_top_d")), QStringLiteral("1"));
    EXPECT_EQ(f.value(file, BodySection, QStringLiteral("thnr_hs")), QStringLiteral("21"));
    EXPECT_EQ(f.value(file, QStringLiteral("其他设置"), QStringLiteral("dyqmts")), QStringLiteral("以上笔录我看过，和我说的相符。"));

    EXPECT_EQ(f.items(QStringLiteral("dysz_gdnr.ini")),
              (QStringList{QStringLiteral("0=SL时间：{[thsj]}-520"), QStringLiteral("1=WSL工作单位：{[gzdw]}-300"),
                           QStringLiteral("2=sL地点：{[thdd]}-520"), QStringLiteral("3=SCL性别-60"),
                           QStringLiteral("4=SR{[thsj_kn]}年-60"), QStringLiteral("5=F{}-80")}));
    EXPECT_EQ(f.value(QStringLiteral("dwsz.ini"), QStringLiteral("UnitInfo"), QStringLiteral("print_ys")), QStringLiteral("0"));
    EXPECT_EQ(params.print_ys, QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(layout.leftmargin, 2.8);
    EXPECT_EQ(layout.pagewidth, QStringLiteral("605"));
    EXPECT_FALSE(QFile::exists(f.sysFile(QStringLiteral("dysz_询问笔录.ini"))));

    // GBK and Windows line ends on disk, the lines the save did not touch byte for byte.
    const QByteArray bytes = f.state.root.readBytes(QStringLiteral("local/sys/dysz.ini"));
    EXPECT_TRUE(bytes.contains(Gbk::encode(QStringLiteral("dwmc=XX市应急管理局\r\n"))));
    EXPECT_TRUE(bytes.contains(Gbk::encode(QStringLiteral("blmc_=旧值\r\n"))));
    EXPECT_TRUE(bytes.contains(Gbk::encode(QStringLiteral("footer_ym_wz=右上角 \r\n"))));
}

// A value the composition computed is stored only where it is the officer's: changed in the
// form, or the position of an object placed "自定义"; else the file keeps its own, and a key
// the file lacks gets the value shown.
TEST(PrintSettings, ComputedValuesAreStoredOnlyWhereTheyAreTheOfficers)
{
    const struct
    {
        const char *name;
        const char *key;
        QString align;      // of the pair the key belongs to, when it has one
        QString shown;      // in the form, or the member behind a key without a control
        QString computed;   // by the last composition
        bool inFile;
        QString stored;
    } rows[] = {
        {"centred, as computed", "dwmc1_left", QStringLiteral("居中"), QStringLiteral("193"), QStringLiteral("193"), true,
         QStringLiteral("0")},
        {"centred, changed", "dwmc1_left", QStringLiteral("居中"), QStringLiteral("77"), QStringLiteral("193"), true,
         QStringLiteral("77")},
        {"placed, as computed", "dwmc1_left", QStringLiteral("自定义"), QStringLiteral("193"), QStringLiteral("193"), true,
         QStringLiteral("193")},
        {"centred, missing from the file", "dwmc1_left", QStringLiteral("居中"), QStringLiteral("193"), QStringLiteral("193"),
         false, QStringLiteral("193")},
        {"corner page numbers, as computed", "footer_ym_top", QStringLiteral("右下角"), QStringLiteral("15"),
         QStringLiteral("15"), true, QStringLiteral("6")},
        {"arranged fixed content, as computed", "gdnr_top", QStringLiteral("自动编排"), QStringLiteral("61"),
         QStringLiteral("61"), true, QStringLiteral("0")},
        {"placed fixed content, as computed", "gdnr_top", QStringLiteral("自定义"), QStringLiteral("61"),
         QStringLiteral("61"), true, QStringLiteral("61")},
        {"first-page lines, as computed", "gdnr_blsy_hs", QStringLiteral("自定义"), QStringLiteral("18"),
         QStringLiteral("18"), true, QStringLiteral("19")},
        {"first-page lines, restored", "gdnr_blsy_hs", QString(), QStringLiteral("20"), QStringLiteral("18"), true,
         QStringLiteral("20")},
        {"a count position is never computed", "thcs_left", QStringLiteral("居右"), QStringLiteral("9"), QStringLiteral("9"),
         true, QStringLiteral("9")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        test::SettingsFixture f;
        const QString key = QLatin1String(row.key);
        const LayoutKey &k = *std::find_if(layoutKeys().cbegin(), layoutKeys().cend(), [&](const LayoutKey &l) { return l.key == key; });
        if (!row.inFile) {
            IniFile file(f.layoutFile());
            file.removeKey(k.section, key);
            ASSERT_TRUE(file.save());
        }
        LoadLocalSettings(QStringLiteral("admin"));
        PrintSettingsValues v = shownValues(LayoutScope::PerCategory, QStringLiteral("询问笔录"));
        PrintLayout layout = Session().PrintLayout;
        for (const AlignedPosition &p : AlignedPositions()) {
            if (key.startsWith(p.prefix + u'_') && !row.align.isEmpty())
                v.texts[p.alignKey] = row.align;
        }
        v.texts[key] = row.shown;
        layout.*k.member = row.shown;
        if (!row.computed.isEmpty())
            v.computed.insert(key, row.computed);
        // The per-category scope starts the category's file from the uniform one.
        ASSERT_TRUE(QFile::copy(f.layoutFile(), f.sysFile(QStringLiteral("dysz_询问笔录.ini"))));
        UserParams params = Session().UserParams;
        ASSERT_FALSE(SavePrintSettings(v, layout, params));
        EXPECT_EQ(f.value(QStringLiteral("dysz_询问笔录.ini"), k.section, key), row.stored);
        EXPECT_EQ(layout.*k.member, row.stored);
    }
}

// Under the uniform layout, the title the preview filled in from its record's category is
// not stored: the next kind previews under its own title. A title the officer typed (or
// that the file already held) is stored and titles every kind.
TEST(PrintSettings, UniformSaveKeepsEachKindsOwnTitle)
{
    const struct
    {
        const char *what;
        QString stored; // blmc in dysz.ini before the save
        QString typed;  // what the title box holds at the save; empty: as filled in
        QString titleAfter;
    } cases[] = {
        {"filled in", QString(), QString(), QStringLiteral("调查询问笔录")},
        {"typed", QString(), QStringLiteral("关于某厂一案的笔录"), QStringLiteral("关于某厂一案的笔录")},
        {"typed as the category", QStringLiteral("陈述申辩笔录"), QString(), QStringLiteral("陈述申辩笔录")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        test::SettingsFixture f;
        IniFile file(f.sysFile(QStringLiteral("dysz.ini")));
        file.setValue(TitleSection, QStringLiteral("blmc"), c.stored);
        ASSERT_TRUE(file.save());
        Session().PrintLayout.lb = QStringLiteral("陈述申辩笔录");
        LoadLocalSettings(QStringLiteral("admin"));
        ASSERT_EQ(Session().PrintLayout.blmc, QStringLiteral("陈述申辩笔录"));
        PrintSettingsValues v = shownValues(LayoutScope::Uniform, QStringLiteral("陈述申辩笔录"));
        if (!c.typed.isEmpty())
            v.texts[QStringLiteral("blmc")] = c.typed;
        PrintLayout layout = Session().PrintLayout;
        UserParams params = Session().UserParams;
        ASSERT_FALSE(SavePrintSettings(v, layout, params));
        EXPECT_EQ(layout.blmc, c.typed.isEmpty() ? QStringLiteral("陈述申辩笔录") : c.typed);   // this preview

        Session().PrintLayout.lb = QStringLiteral("调查询问笔录");
        LoadLocalSettings(QStringLiteral("admin"));
        EXPECT_EQ(Session().PrintLayout.blmc, c.titleAfter);
    }
}

// The per-category scope creates the category's pair and leaves the uniform files alone.
TEST(PrintSettings, SavePerCategory)
{
    test::SettingsFixture f;
    const auto before = f.files();
    PrintSettingsValues v = shownValues(LayoutScope::PerCategory, QStringLiteral("询问笔录"));
    v.texts[QStringLiteral("thcs_style")] = QStringLiteral("阿拉伯数字[1]");
    PrintLayout layout = Session().PrintLayout;
    UserParams params = Session().UserParams;
    ASSERT_FALSE(SavePrintSettings(v, layout, params));

    const auto after = f.files();
    for (const char *unchanged : {"dysz.ini", "dysz_gdnr.ini", "dysz_thnrqm.ini"})
        EXPECT_EQ(after.value(f.sysFile(QLatin1String(unchanged))), before.value(f.sysFile(QLatin1String(unchanged))))
            << unchanged;
    const QString file = QStringLiteral("dysz_询问笔录.ini");
    EXPECT_EQ(f.value(file, CountSection, QStringLiteral("thcs_style")), QStringLiteral("阿拉伯数字[1]"));
    EXPECT_EQ(f.value(file, PageSection, QStringLiteral("pagewidth")), QStringLiteral("606"));
    EXPECT_EQ(f.value(file, UnitSection, QStringLiteral("dwmc")), QStringLiteral("XX市应急管理局"));
    // Keys a save never writes are not there: the loaders give them their defaults.
    EXPECT_EQ(f.value(file, FooterSection, QStringLiteral("footer_height")), QStringLiteral("<none>"));
    EXPECT_EQ(f.items(QStringLiteral("dysz_询问笔录_gdnr.ini")).value(1), QStringLiteral("1=WSL工作单位：{[gzdw]}-300"));
    // Its signature lines start as the uniform ones it printed until now.
    EXPECT_EQ(f.state.root.readBytes(QStringLiteral("local/sys/dysz_询问笔录_thnrqm.ini")),
              f.state.root.readBytes(QStringLiteral("local/sys/dysz_thnrqm.ini")));
    EXPECT_EQ(f.value(QStringLiteral("dwsz.ini"), QStringLiteral("UnitInfo"), QStringLiteral("print_ys")), QStringLiteral("1"));

    // The next preview of the category reads the new files.
    LoadLocalSettings(QStringLiteral("admin"));
    EXPECT_EQ(CategorySuffix(), QStringLiteral("_询问笔录"));
    EXPECT_EQ(Session().PrintLayout.thcs_style, QStringLiteral("阿拉伯数字[1]"));
}

// A refusal writes nothing, changes neither the layout nor the parameters, and names the
// box to put the focus on.
TEST(PrintSettings, RefusalsWriteNothing)
{
    const struct
    {
        const char *key;
        const char16_t *text;
        LayoutScope scope;
        const char16_t *category;
        const char16_t *message;
        const char *focus;
    } rows[] = {
        {"leftmargin", u"", LayoutScope::Uniform, u"询问笔录", u"页边距'左'不能为空，不能为0，请确认！", "leftmargin"},
        {"leftmargin", u"0", LayoutScope::Uniform, u"询问笔录", u"页边距'左'不能为空，不能为0，请确认！", "leftmargin"},
        {"rightmargin", u"0.0", LayoutScope::Uniform, u"询问笔录", u"页边距'右'不能为空，不能为0，请确认！", "rightmargin"},
        {"topmargin", u"00", LayoutScope::Uniform, u"询问笔录", u"页边距'上'不能为空，不能为0，请确认！", "topmargin"},
        {"bottommargin", u".", LayoutScope::Uniform, u"询问笔录", u"'.' is not a valid floating point value", "bottommargin"},
        {"bottommargin", u"3,4", LayoutScope::Uniform, u"询问笔录", u"'3,4' is not a valid floating point value", "bottommargin"},
        {"dwmc", u"单位", LayoutScope::PerCategory, u"../询问笔录", u"笔录类别“../询问笔录”不能用作文件名", ""},
        {"dwmc", u"单位", LayoutScope::PerCategory, u"a/b", u"笔录类别“a/b”不能用作文件名", ""},
        {"dwmc", u"单位", LayoutScope::PerCategory, u"", u"笔录类别“”不能用作文件名", ""},
    };
    for (const auto &r : rows) {
        test::SettingsFixture f;
        const auto before = f.files();
        PrintSettingsValues v = shownValues(r.scope, QString::fromUtf16(r.category));
        v.texts[QLatin1String(r.key)] = QString::fromUtf16(r.text);
        PrintLayout layout = Session().PrintLayout;
        UserParams params = Session().UserParams;
        const auto refusal = SavePrintSettings(v, layout, params);
        ASSERT_TRUE(refusal) << r.key;
        EXPECT_EQ(refusal->message, QString::fromUtf16(r.message));
        EXPECT_EQ(refusal->key, QLatin1String(r.focus));
        EXPECT_EQ(f.files(), before) << r.key;
        EXPECT_EQ(layout.dwmc, Session().PrintLayout.dwmc);
        EXPECT_EQ(params.print_ys, Session().UserParams.print_ys);
    }
}

// A layout file that cannot be written stops the save before print_ys names its scope.
TEST(PrintSettings, AFileThatCannotBeWritten)
{
    test::SettingsFixture f;
    ASSERT_TRUE(QDir().mkpath(f.sysFile(QStringLiteral("dysz_询问笔录.ini"))));   // a folder in its place
    PrintSettingsValues v = shownValues(LayoutScope::PerCategory, QStringLiteral("询问笔录"));
    PrintLayout layout = Session().PrintLayout;
    UserParams params = Session().UserParams;
    EXPECT_THROW(SavePrintSettings(v, layout, params), Error);
    EXPECT_EQ(f.value(QStringLiteral("dwsz.ini"), QStringLiteral("UnitInfo"), QStringLiteral("print_ys")), QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(f.sysFile(QStringLiteral("dysz_询问笔录_gdnr.ini"))));
    EXPECT_EQ(params.print_ys, Session().UserParams.print_ys);
}

TEST(PrintSettings, RestoreCopiesOnlyWhatIsMissing)
{
    test::SettingsFixture f;
    Session().PrintLayout.thnr_linespace = QStringLiteral("31");
    const auto before = f.files();
    const QString folder = Session().UserFolder;
    const auto restored = RestorePrintDefaults({QStringLiteral("询问笔录"), QStringLiteral("a/b"), QStringLiteral("..")},
                                               Session().PrintLayout);
    ASSERT_TRUE(restored);

    // The user's own files stay byte for byte; the category's three are the shipped ones.
    const auto after = f.files();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    for (const char *family : {"dysz", "dysz_gdnr", "dysz_thnrqm"}) {
        const QString name = QString::fromLatin1(family);
        const QString copy = name.left(4) + QStringLiteral("_询问笔录") + name.mid(4) + QStringLiteral(".ini");
        EXPECT_EQ(after.value(f.sysFile(copy)), f.state.root.readBytes(QStringLiteral("sys/") + name + QStringLiteral("_mr.ini")))
            << copy.toStdString();
    }
    EXPECT_EQ(after.size(), before.size() + 3);
    EXPECT_EQ(restored->refusals,
              (QStringList{QStringLiteral("笔录类别“a/b”不能用作文件名"), QStringLiteral("笔录类别“..”不能用作文件名")}));
    EXPECT_EQ(Session().UserFolder, folder);

    // The defaults, with the keys the defaults file is not read for kept.
    const PrintLayout &l = restored->layout;
    EXPECT_EQ(l.dwmc_font, QStringLiteral("宋体"));
    EXPECT_EQ(l.thnr_qm_wz, QStringLiteral("末页尾部"));
    EXPECT_DOUBLE_EQ(l.leftmargin, 2.8);
    EXPECT_EQ(l.blmc, QString());
    EXPECT_EQ(l.blmc_, QStringLiteral("旧值"));
    EXPECT_EQ(l.thnr_linespace, QStringLiteral("31"));
    EXPECT_EQ(l.lb, QStringLiteral("询问笔录"));
    EXPECT_EQ(restored->items.size(), 14);
    EXPECT_EQ(restored->items.first(), QStringLiteral("SL时间：{[thsj]}-520"));
}

TEST(PrintSettings, RestoreFromAnIncompleteDefaultsFile)
{
    test::SettingsFixture f;
    IniFile defaults(f.state.root.file(QStringLiteral("sys/dysz_mr.ini")));
    defaults.removeKey(PageSection, QStringLiteral("topmargin"));
    defaults.removeKey(TitleSection, QStringLiteral("blmc_topline"));
    defaults.removeKey(UnitSection, QStringLiteral("dwmc_font"));
    ASSERT_TRUE(defaults.save());
    const auto restored = RestorePrintDefaults({}, Session().PrintLayout);
    ASSERT_TRUE(restored);
    EXPECT_DOUBLE_EQ(restored->layout.topmargin, 0);
    EXPECT_EQ(restored->layout.blmc_topline, QStringLiteral("0"));
    EXPECT_EQ(restored->layout.dwmc_font, QString());
}

// A missing shipped file: nothing is copied, not even the defaults that are there.
TEST(PrintSettings, RestoreWithoutTheShippedFiles)
{
    test::SettingsFixture f;
    QFile::remove(f.sysFile(QStringLiteral("dysz_thnrqm.ini")));
    ASSERT_TRUE(QFile::remove(f.state.root.file(QStringLiteral("sys/dysz_gdnr_mr.ini"))));
    const auto before = f.files();
    EXPECT_FALSE(RestorePrintDefaults({QStringLiteral("询问笔录")}, Session().PrintLayout));
    EXPECT_EQ(f.files(), before);
}
