/*
 * Table-driven tests of the text helpers: splitting, rounding to a number of digits, age and
 * duration text, the double-byte lead test and the removal of stray control characters. Each test
 * loops over an array of anonymous structs pairing an input with its expected result, and streams
 * the input into the failure message so that a failing row names itself.
 */
#include "core/textutils.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace bilu;

TEST(TextUtils, Splitters)
{
    // `wide` picks the splitter. SplitString must drop empty pieces ("a，，b，" gives a and b, and
    // empty text gives none), while SplitWide must keep them ("a//b/" gives four pieces, and empty
    // text gives one empty piece). An empty separator leaves the text whole in both.
    const struct { bool wide; QString text; QString separator; QStringList pieces; } cases[] = {
        {false, "a，，b，", "，", {"a", "b"}},
        {false, "，甲，乙", "，", {"甲", "乙"}},
        {false, "", "，", {}},
        {false, "abc", "", {"abc"}},
        {false, "埃珸", "，", {"埃珸"}}, // GBK B0 A3 AC 40 holds the bytes of "，" across two characters
        {true, "a//b/", "/", {"a", "", "b", ""}},
        {true, "", "/", {""}},
        {true, "安监局\\执法科\\", "\\", {"安监局", "执法科", ""}},
        {true, "怽\\x", "\\", {"怽", "x"}}, // GBK 90 5C ends in the byte of "\"
        {true, "a/b", "", {"a/b"}},
    };
    for (const auto &c : cases) {
        const QStringList pieces = c.wide ? SplitWide(c.text, c.separator) : SplitString(c.text, c.separator);
        EXPECT_EQ(pieces, c.pieces) << c.text.toStdString();
    }
}

TEST(TextUtils, RoundToDigitsRoundsHalvesAwayFromZero)
{
    // Halves go away from zero on both signs. 1.005 is held in binary just below itself, so the
    // expected 1.01 rules out plain scaling by 100 and rounding, yet 172.49999999 must still fall
    // to 172. Negative digits act as zero.
    const struct { int digits; double value; double result; } cases[] = {
        {0, 2.5, 3},       {0, -2.5, -3},        {1, 2.25, 2.3},   {2, 1.005, 1.01},
        {0, 0.5, 1},       {0, 0.4, 0},          {0, -0.4, 0},     {2, 123.456, 123.46},
        {0, 1234567.5, 1234568}, {3, 2, 2},      {20, 0.1, 0.1},   {-1, 2.5, 3},
        {0, 0, 0},         {2, -0.004, 0},       {1, 9.96, 10},    {0, 172.49999999, 172},
    };
    for (const auto &c : cases) {
        const double r = RoundToDigits(c.digits, c.value);
        EXPECT_EQ(r, c.result) << c.digits << ", " << c.value;
        // EXPECT_EQ counts -0.0 as equal to 0, so this separate check is what requires -0.4 and
        // -0.004 to come back as positive zero.
        EXPECT_FALSE(r == 0 && std::signbit(r)) << c.value;
    }
    EXPECT_TRUE(std::isnan(RoundToDigits(0, NAN)));
}

TEST(TextUtils, AgeAndDurationText)
{
    auto at = [](int y, int m, int d, int h = 0) { return QDateTime(QDate(y, m, d), QTime(h, 0)); };
    // By these rows, mode "1" gives whole years in 岁 plus one once a further whole month has
    // passed (33 years 9 months gives 34, 34 years 5 days stays 34). Mode "0" counts a part month
    // as a month once a whole one has passed (1 year 2 months 14 days gives 1年3月). Under a month,
    // or an invalid start, gives empty text.
    const struct { const char *mode; QDateTime from; QDateTime to; QString text; } cases[] = {
        {"1", at(1990, 5, 20), at(2024, 3, 10, 12), "34岁"}, // 33 years and 9 months
        {"1", at(1990, 5, 20), at(2024, 5, 25, 12), "34岁"},
        {"1", at(1990, 5, 20), at(2024, 6, 25, 12), "35岁"},
        {"0", at(1990, 5, 20, 18), at(2024, 5, 20, 9), "34年"}, // the start time is dropped
        {"0", at(2020, 1, 1), at(2021, 3, 15, 9), "1年3月"},  // 1 year and 2 months
        {"0", at(2023, 11, 1), at(2024, 1, 20), "3月"},
        {"0", at(2021, 3, 15), at(2020, 1, 1), "1年3月"},     // either order
        {"0", at(2024, 1, 1), at(2024, 1, 20, 23), ""},
        {"1", at(2024, 1, 1), at(2024, 1, 20, 23), ""},
        {"1", at(2023, 12, 1), at(2024, 3, 10), "1岁"},
        {"0", at(2020, 2, 29), at(2022, 3, 31), "2年2月"},
        {"1", QDateTime(), at(2024, 1, 1), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AgeOrDurationText(QString::fromLatin1(c.mode), c.from, c.to), c.text)
            << c.mode << " " << c.from.toString().toStdString() << " " << c.to.toString().toStdString();
}

TEST(TextUtils, IsDoubleByteLead)
{
    // Only the first character decides: a leading space gives false, while a surrogate pair or "·"
    // gives true.
    const struct { QString text; bool lead; } cases[] = {
        {"", false}, {"Arial", false}, {" 宋体", false}, {"宋体", true},
        {"仿宋_GB2312", true}, {"\U00020BB7", true}, {"·", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsDoubleByteLead(c.text), c.lead) << c.text.toStdString();
}

TEST(TextUtils, StrayControlCharactersLeaveTheText)
{
    const struct
    {
        QString in, out;
        // Index of the first stray character, or -1 when there is none.
        qsizetype first;
    } cases[] = {
        {QStringLiteral("问：一\r\n答：二\t三"), QStringLiteral("问：一\r\n答：二\t三"), -1},
        {QStringLiteral("第一行\v第二行"), QStringLiteral("第一行\n第二行"), 3},
        {QStringLiteral("页\f页"), QStringLiteral("页\n页"), 1},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b\x01\x1b\x7f") + QChar(0x85) + QChar(0x9f) + QStringLiteral("c"),
         QStringLiteral("abc"), 1},
        {QString(QChar(0)), QString(), 0},
        {QString(), QString(), -1},
    };
    // \v and \f must become \n, \r\n and \t stay, and other C0 controls, DEL and C1 controls
    // vanish.
    for (const auto &c : cases) {
        EXPECT_EQ(WithoutStrayControls(c.in), c.out) << qPrintable(c.out);
        EXPECT_EQ(FindStrayControl(c.in), c.first) << qPrintable(c.out);
    }
    // Characters that only look like controls stay.
    EXPECT_FALSE(IsStrayControl(QChar(0x2028)));
    EXPECT_FALSE(IsStrayControl(QChar(0x3000)));
}
