#include "print/items.h"

#include <gtest/gtest.h>

using namespace bilu;

TEST(FixedContentItems, PartsOfTheWorkedExamples)
{
    struct Row
    {
        const char16_t *value, *caption, *braced, *vars, *suffix, *width;
        ItemAlign align;
    };
    const Row rows[] = {
        {u"SL询问地点:{[thdd]}-400", u"询问地点:", u"[thdd]", u"thdd", u"", u"400", ItemAlign::Left},
        {u"SC工作单位：{[gzdw]}-300", u"工作单位：", u"[gzdw]", u"gzdw", u"", u"300", ItemAlign::Center},
        {u"SR{[thsj_kn]}年-60", u"", u"[thsj_kn]", u"thsj_kn", u"年", u"60", ItemAlign::Right},
        {u"SL询问地点:-400", u"询问地点:", u"", u"", u"询问地点:", u"400", ItemAlign::Left},
        {u"S{[thr_xm]、[jlr_xm]}-200", u"", u"[thr_xm]、[jlr_xm]", u"thr_xmjlr_xm", u"", u"200", ItemAlign::Justify},
        {u"SL{[nl]}岁{[xb]}-80", u"", u"[nl]", u"nlxb", u"", u"80", ItemAlign::Left},
        {u"Sabc{[xb]}-80", u"ab", u"[xb]", u"xb", u"", u"80", ItemAlign::Justify},
        {u"S询问地点:", u"询问地点:", u"", u"", u"", u"", ItemAlign::Justify},
        {u"S", u"", u"", u"", u"", u"", ItemAlign::Justify},
        // Beyond the table: a "]" with no "[" left before it takes everything up to it, a
        // "}" standing only before the "{" gives no braced text, letters go in either case.
        {u"S[a]b]", u"[a]b]", u"", u"ab", u"", u"", ItemAlign::Justify},
        {u"S}x{[y]-5", u"}x", u"", u"y", u"x{[y]", u"5", ItemAlign::Justify},
        {u"FsfclrX{[v]}-1", u"X", u"[v]", u"v", u"", u"1", ItemAlign::Justify},
    };
    for (const Row &row : rows) {
        const QString value = QString::fromUtf16(row.value);
        SCOPED_TRACE(value.toStdString());
        EXPECT_EQ(ItemCaption(value), QString::fromUtf16(row.caption));
        EXPECT_EQ(ItemBracedText(value), QString::fromUtf16(row.braced));
        EXPECT_EQ(ItemVarNames(value), QString::fromUtf16(row.vars));
        EXPECT_EQ(ItemSuffix(value), QString::fromUtf16(row.suffix));
        EXPECT_EQ(ItemWidth(value), QString::fromUtf16(row.width));
        EXPECT_EQ(ItemAlignment(value), row.align);
    }
}

TEST(FixedContentItems, SettingsFormAlsoDropsW)
{
    const QString w = QStringLiteral("WSL工作单位：{[gzdw]}-300");
    EXPECT_EQ(ItemFlag(w), u'W');
    EXPECT_EQ(ItemCaption(w), QStringLiteral("W工作单位："));
    EXPECT_EQ(ItemCaption(w, ItemLetters::SettingsForm), QStringLiteral("工作单位："));
    EXPECT_EQ(ItemSuffix(QStringLiteral("W{[a]}Wo-1"), ItemLetters::SettingsForm), QStringLiteral("o"));
    EXPECT_EQ(ItemBracedText(w), QStringLiteral("[gzdw]"));
}

TEST(FixedContentItems, StructureCharactersAreWholeCharacters)
{
    // In GBK 妠 is 0x8A 0x7B, 皚 0xB0 0x7D and 奭 0x8A 0x5D: their second bytes are the codes
    // of "{", "}" and "]", yet they are text like any other character.
    const QString value = QStringLiteral("S妠皚:{[x奭y]}-90");
    EXPECT_EQ(ItemCaption(value), QStringLiteral("妠皚:"));
    EXPECT_EQ(ItemBracedText(value), QStringLiteral("[x奭y]"));
    EXPECT_EQ(ItemVarNames(value), QStringLiteral("x奭y"));
    EXPECT_EQ(ItemWidth(value), QStringLiteral("90"));
}
