#include "core/gbk.h"

#include <gtest/gtest.h>

using namespace bilu;

TEST(Gbk, EncodesAndDecodesGbkBytes)
{
    // "笔录" in GBK is B1 CA C2 BC.
    EXPECT_EQ(Gbk::encode(u"笔录A"), QByteArray("\xB1\xCA\xC2\xBC" "A"));
    EXPECT_EQ(Gbk::decode(QByteArray("\xB1\xCA\xC2\xBC" "A")), QStringLiteral("笔录A"));
    EXPECT_EQ(Gbk::encode(u"问：答："), QByteArray("\xCE\xCA\xA3\xBA\xB4\xF0\xA3\xBA"));
}

TEST(Gbk, CharacterOutsideGbkIsKeptAndCountsAsDoubleByte)
{
    const QString text = QStringLiteral("a\U00020BB7b"); // 𠮷: outside GBK, outside the BMP
    EXPECT_FALSE(Gbk::canEncode(text));
    EXPECT_TRUE(Gbk::canEncode(u"调查询问笔录 ABC"));
    // The euro sign has a GBK byte, but encode() writes its GB18030 pair, which GBK
    // readers do not know.
    EXPECT_FALSE(Gbk::canEncode(u"价格€"));
    EXPECT_EQ(Gbk::byteLength(text), 4);
    EXPECT_EQ(Gbk::decode(Gbk::encode(text)), text);
}

TEST(Gbk, InvalidBytesDecodeAsReplacementCharacter)
{
    EXPECT_EQ(Gbk::decode(QByteArray("a\xB1")), QStringLiteral("a\uFFFD"));
}

TEST(Gbk, TruncateNeverSplitsACharacter)
{
    EXPECT_EQ(Gbk::truncateToBytes(u"ab笔录", 3).toString(), QStringLiteral("ab"));
    EXPECT_EQ(Gbk::truncateToBytes(u"ab笔录", 4).toString(), QStringLiteral("ab笔"));
    EXPECT_EQ(Gbk::truncateToBytes(QStringLiteral("\U00020BB7x"), 1).toString(), QString());
    EXPECT_EQ(Gbk::truncateToBytes(QStringLiteral("\U00020BB7x"), 3).toString(), QStringLiteral("\U00020BB7x"));
}
