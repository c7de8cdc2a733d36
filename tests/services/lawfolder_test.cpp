// The station's law folder: each law under its category's heading, whenever it arrives.
#include "services/lawfolder.h"

#include "core/inifile.h"
#include "core/textfile.h"

#include "support/temp_data_root.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace bilu;

namespace {

// The index as "key=value" entries in file order.
QStringList indexOf(const test::TempDataRoot &root)
{
    QStringList entries;
    for (const auto &[key, value] : IniFile(root.file(QStringLiteral("法律法规/zdxx.ini"))).entries(QStringLiteral("法规类别")))
        entries << key + QLatin1Char('=') + value;
    return entries;
}

LawFileEntry law(const char *number, const char *name)
{
    return {QString::fromUtf8(number), QString::fromUtf8(name), QStringLiteral("第一条 %1\n第二条").arg(QString::fromUtf8(name))};
}

} // namespace

TEST(LawFolder, LawsStandUnderTheirCategoryWhenEverTheyArrive)
{
    test::TempDataRoot root;
    EXPECT_TRUE(StoreLawsInFolder(QStringLiteral("101"), QStringLiteral("法律"),
                                  {law("1010001", "安全生产法"), law("1010002", "消防法")})
                    .isEmpty());
    EXPECT_TRUE(StoreLawsInFolder(QStringLiteral("102"), QStringLiteral("行政法规"), {law("1020001", "生产安全事故报告条例")})
                    .isEmpty());
    EXPECT_TRUE(StoreLawsInFolder(QStringLiteral("103"), QStringLiteral("部门规章"), {}).isEmpty());
    // Later: a law of the first category goes after its last law, not to the end.
    EXPECT_TRUE(StoreLawsInFolder(QStringLiteral("101"), QStringLiteral("法律"), {law("1010003", "矿山安全法")}).isEmpty());
    EXPECT_EQ(indexOf(root), (QStringList{QStringLiteral("101=【法律】"), QStringLiteral("1010001=安全生产法"),
                                          QStringLiteral("1010002=消防法"), QStringLiteral("1010003=矿山安全法"),
                                          QStringLiteral("102=【行政法规】"), QStringLiteral("1020001=生产安全事故报告条例"),
                                          QStringLiteral("103=【部门规章】")}));
    EXPECT_EQ(DecodeGbkText(root.readBytes(QStringLiteral("法律法规/矿山安全法.txt"))),
              QStringLiteral("第一条 矿山安全法\n第二条\n"));

    // A law whose category changed moves under its new heading, with a new name in place.
    EXPECT_TRUE(StoreLawsInFolder(QStringLiteral("103"), QStringLiteral("部门规章"), {law("1010002", "消防监督检查规定")})
                    .isEmpty());
    // Again in place, the heading's name as the category now has it.
    EXPECT_TRUE(StoreLawsInFolder(QStringLiteral("102"), QStringLiteral("行政法规（国务院）"), {law("1020001", "生产安全事故报告条例")})
                    .isEmpty());
    EXPECT_EQ(indexOf(root), (QStringList{QStringLiteral("101=【法律】"), QStringLiteral("1010001=安全生产法"),
                                          QStringLiteral("1010003=矿山安全法"), QStringLiteral("102=【行政法规（国务院）】"),
                                          QStringLiteral("1020001=生产安全事故报告条例"), QStringLiteral("103=【部门规章】"),
                                          QStringLiteral("1010002=消防监督检查规定")}));
}

TEST(LawFolder, UnusableNamesAreRefusedAndUnknownCategoriesGoToTheEnd)
{
    test::TempDataRoot root;
    const QStringList refused = StoreLawsInFolder(QStringLiteral("101"), QStringLiteral("法律"),
                                                  {law("1010001", "../安全生产法"), law("1010002", "消防法"), law("10=1", "某法")});
    EXPECT_EQ(refused, (QStringList{QStringLiteral("../安全生产法"), QStringLiteral("某法")}));
    EXPECT_FALSE(QFile::exists(root.file(QStringLiteral("安全生产法.txt"))));
    // Without a category name and heading the law still arrives, at the end.
    EXPECT_TRUE(StoreLawsInFolder(QStringLiteral("109"), QString(), {law("1090001", "地方条例")}).isEmpty());
    EXPECT_EQ(indexOf(root), (QStringList{QStringLiteral("101=【法律】"), QStringLiteral("1010002=消防法"),
                                          QStringLiteral("1090001=地方条例")}));
}
