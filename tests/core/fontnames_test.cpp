/*
 * Checks the mapping from Chinese font names to installed font families, first from the built-in
 * table, then from the shipped sys/fontnames.ini, then from an administrator's GBK-encoded file
 * that remaps one name and adds another. The test calls reloadFontNames after each change of the
 * file so that the following lookups see it.
 */
#include "core/fontnames.h"
#include "core/gbk.h"

#include "support/temp_data_root.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace bilu;

TEST(FontNames, ChineseNamesMapToInstalledFamilies)
{
    test::TempDataRoot root;
    reloadFontNames();
    EXPECT_EQ(fontFamilyForName(QStringLiteral("宋体")), QStringLiteral("Noto Serif CJK SC"));
    EXPECT_EQ(fontFamilyForName(QStringLiteral("仿宋")), QStringLiteral("Noto Serif CJK SC"));
    // Spaces around the name are ignored.
    EXPECT_EQ(fontFamilyForName(QStringLiteral(" 黑体 ")), QStringLiteral("Noto Sans CJK SC"));
    EXPECT_EQ(fontFamilyForName(QStringLiteral("楷体")), QStringLiteral("AR PL UKai CN"));
    // A name the table does not hold comes back unchanged.
    EXPECT_EQ(fontFamilyForName(QStringLiteral("DejaVu Sans")), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(fontNameList(), (QStringList{QStringLiteral("宋体"), QStringLiteral("仿宋"), QStringLiteral("黑体"),
                                           QStringLiteral("楷体")}));

    // The shipped table says the same as the built-in one.
    QFile shipped(QStringLiteral(BILU_RESOURCES_DIR "/sys/fontnames.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    root.writeBytes(QStringLiteral("sys/fontnames.ini"), shipped.readAll());
    reloadFontNames();
    EXPECT_EQ(fontNameList(), (QStringList{QStringLiteral("宋体"), QStringLiteral("仿宋"), QStringLiteral("黑体"),
                                           QStringLiteral("楷体")}));
    EXPECT_EQ(fontFamilyForName(QStringLiteral("楷体")), QStringLiteral("AR PL UKai CN"));

    // An administrator's table may remap a name and add others; names it leaves out keep
    // their built-in family.
    root.writeBytes(QStringLiteral("sys/fontnames.ini"),
                    Gbk::encode(QStringLiteral("[Fonts]\r\n隶书=AR PL UMing CN\r\n黑体=DejaVu Sans\r\n")));
    reloadFontNames();
    EXPECT_EQ(fontFamilyForName(QStringLiteral("黑体")), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(fontFamilyForName(QStringLiteral("隶书")), QStringLiteral("AR PL UMing CN"));
    EXPECT_EQ(fontFamilyForName(QStringLiteral("宋体")), QStringLiteral("Noto Serif CJK SC"));
    // The file's names come first, in the file's order, ahead of the built-in names it does not
    // mention.
    EXPECT_EQ(fontNameList().mid(0, 3), (QStringList{QStringLiteral("隶书"), QStringLiteral("黑体"), QStringLiteral("宋体")}));
    reloadFontNames();
}
