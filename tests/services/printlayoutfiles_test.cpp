#include "core/error.h"
#include "services/printlayoutfiles.h"
#include "services/session.h"
#include "services/usersettings.h"

#include "support/clean_state.h"

#include <gtest/gtest.h>

using namespace bilu;

// One rule picks the layout, item and signature files of a print, through the loader
// and for the previews alike.
TEST(PrintLayoutFiles, TheCategoryChoosesOneFamilyOfFiles)
{
    test::CleanState state;
    // Names in another letter case read the same; items come in file order, not key order.
    state.root.writeGbkText(QStringLiteral("0101/sys/dysz.ini"), QStringLiteral("[单位名称设置]\nDWMC=通用\n[笔录名称设置]\nblmc=\n"));
    state.root.writeGbkText(QStringLiteral("0101/sys/dysz_gdnr.ini"),
             QStringLiteral("[笔录规定内容文字显示设置]\n1=S被询问人:{[xm]}-200\n0=SL询问地点:{[thdd]}-400\n"));
    state.root.writeGbkText(QStringLiteral("0101/sys/dysz_thnrqm.ini"), QStringLiteral("[谈话内容签名内容设置]\n0=被询问人：\n1=询问人：\n"));
    // A category with a layout of its own but no item or signature file.
    state.root.writeGbkText(QStringLiteral("0101/sys/dysz_调查询问笔录.ini"), QStringLiteral("[单位名称设置]\ndwmc=询问专用\n"));
    // Files a category naming another place would reach.
    state.root.writeGbkText(QStringLiteral("0101/sys/dysz_../x.ini"), QStringLiteral("[单位名称设置]\ndwmc=别处\n"));
    state.root.writeGbkText(QStringLiteral("0101/sys/dysz_a\tb.ini"), QStringLiteral("[单位名称设置]\ndwmc=别处\n"));

    const QStringList uniformItems{QStringLiteral("S被询问人:{[xm]}-200"), QStringLiteral("SL询问地点:{[thdd]}-400")};
    const QStringList uniformSignatures{QStringLiteral("被询问人："), QStringLiteral("询问人：")};
    const struct
    {
        const char *printYs;
        QString lb;
        QString suffix, dwmc, blmc;
        bool uniform;
    } rows[] = {
        {"1", QStringLiteral("调查询问笔录"), QStringLiteral("_调查询问笔录"), QStringLiteral("询问专用"), QString(), false},
        {"1", QStringLiteral("听证笔录"), QString(), QStringLiteral("通用"), QStringLiteral("听证笔录"), true},
        {"0", QStringLiteral("调查询问笔录"), QString(), QStringLiteral("通用"), QStringLiteral("调查询问笔录"), true},
        {"1", QStringLiteral("../x"), QString(), QStringLiteral("通用"), QStringLiteral("../x"), true},
        {"1", QStringLiteral("a\tb"), QString(), QStringLiteral("通用"), QStringLiteral("a\tb"), true},
        {"1", QString(), QString(), QStringLiteral("通用"), QString(), true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.lb.toStdString() + " print_ys " + row.printYs);
        state.root.writeGbkText(QStringLiteral("0101/sys/dwsz.ini"), QStringLiteral("[UnitInfo]\nprint_ys=") + QLatin1String(row.printYs));
        Session().PrintLayout.lb = row.lb;
        LoadLocalSettings(QStringLiteral("0101"));
        EXPECT_EQ(CategorySuffix(), row.suffix);
        EXPECT_EQ(Session().PrintLayout.dwmc, row.dwmc);
        EXPECT_EQ(Session().PrintLayout.blmc, row.blmc);   // the title is the category only with the uniform file
        EXPECT_EQ(ReadItemLines(CategorySuffix()), row.uniform ? uniformItems : QStringList());
        EXPECT_EQ(ReadSignatureLines(CategorySuffix()), row.uniform ? uniformSignatures : QStringList());
    }
    EXPECT_EQ(ItemFilePath(QStringLiteral("_听证笔录")), state.root.file(QStringLiteral("0101/sys/dysz_听证笔录_gdnr.ini")));
}

TEST(PrintLayoutFiles, AFileForACategoryIsWrittenOnlyUnderAPlainName)
{
    EXPECT_EQ(CategoryFileSuffix(QStringLiteral("调查询问笔录")), QStringLiteral("_调查询问笔录"));
    for (const QString &bad : {QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral("x\ny"),
                               QString(), QString(300, u'长')})
        EXPECT_THROW(CategoryFileSuffix(bad), Error) << bad.toStdString();
}
