#include "platform/report/measurer.h"
#include "print/bodylayout.h"
#include "print/justify.h"

#include <gtest/gtest.h>

using namespace bilu;

namespace {

// "0,2x6,1x19" -> {0, 2,2,2,2,2,2, 1 (19 times)}
QList<int> runs(const char *text)
{
    QList<int> out;
    for (const QString &run : QString::fromLatin1(text).split(u',')) {
        const QStringList parts = run.split(u'x');
        for (int i = 0; i < (parts.size() > 1 ? parts[1].toInt() : 1); ++i)
            out.append(parts[0].toInt());
    }
    return out;
}

QString han(int n)
{
    return QString(n, QChar(u'中'));
}

} // namespace

TEST(Justification, FillersOfTheWorkedExamples)
{
    // W = 56, text height 21, hanging indent, default marks.
    const PrintMarks marks = PrintMarks::defaults();
    const JustifyInput in{56, 21, Indent::Hanging, &marks};
    const struct
    {
        QString line;
        LineVariant variant;
        const char *fillers;   // T fillers in all
    } rows[] = {
        // T 31, g 25: n 1, rem 6; none after the first and the last character.
        {han(27), LineVariant::Standard, "0,2x6,1x19,0"},
        // T 93, g 22: n 4, rem 5; the prefix takes none.
        {QStringLiteral("问：") + han(23), LineVariant::Standard, "0,0,5x5,4x17,0"},
        // A continuation line: T 32 (21 + 11), g 24: n 1, rem 8; the indent takes none.
        {QStringLiteral("    ") + han(25), LineVariant::Hanging, "0x4,2x8,1x16,0"},
        // T 31, g 24: n 1, rem 7; none before the final comma.
        {han(26) + QStringLiteral("，"), LineVariant::Standard, "0,2x7,1x17,0,0"},
        // A comma inside the line takes no group, only its share of the remainder.
        {han(3) + QStringLiteral("，") + han(23), LineVariant::Standard, "0,2,2,1,2x4,1x18,0"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.line.toStdString());
        const QList<int> fillers = JustifyLine(row.line, row.variant, in);
        EXPECT_EQ(fillers, runs(row.fillers));
    }
}

TEST(Justification, LinesThatTakeNoStretch)
{
    const PrintMarks marks = PrintMarks::defaults();
    const JustifyInput in{56, 21, Indent::Hanging, &marks};
    EXPECT_TRUE(JustifyLine(han(28), LineVariant::Standard, in).isEmpty());           // full
    EXPECT_TRUE(JustifyLine(QStringLiteral("中"), LineVariant::Standard, in).isEmpty());  // no gap
    EXPECT_TRUE(JustifyLine(QStringLiteral("。。。"), LineVariant::Standard, in).isEmpty());  // marks only
    EXPECT_TRUE(SpreadFiller(QString(), 3, 2, Indent::Hanging, marks).isEmpty());
}

TEST(Justification, CountsWholeCharacters)
{
    // ⅰ is 0xA2 0xA1 and А 0xA7 0xA1 in GBK: both byte pairs occur in the text of the
    // no-stretch set (across "、。" and "〃〉"), yet neither character is in the set.
    // Characters outside GBK count as one character that stretches.
    const PrintMarks marks = PrintMarks::defaults();
    EXPECT_EQ(CountSpacingChars(QStringLiteral("ⅰА中"), marks), 3);
    EXPECT_EQ(CountSpacingChars(QStringLiteral("a，b。"), marks), 2);
    EXPECT_EQ(CountSpacingChars(QStringLiteral("😀𠀀（"), marks), 2);
}

TEST(BodyWidth, OneCharacterLessWhenTheLineOverrunsThePage)
{
    // 16 points measure 21 pixels high, 15 points 20.
    const report::FixedWidthMeasurer measurer;
    const struct
    {
        const char16_t *size, *bold;
        int chars;
    } rows[] = {
        {u"三号", u"1", 27},   // 604 - 21 - 21 x 28 = -5 < -3
        {u"小三", u"1", 28},   // 604 - 20 - 20 x 28 = 24
        {u"三号", u"0", 28},   // 604 - 10 - 21 x 28 = 6, not below 5
        {u"小二", u"0", 27},   // 24 pixels: 604 - 12 - 672 < 5
    };
    for (const auto &row : rows) {
        BodySettings s;
        s.sizeName = QString::fromUtf16(row.size);
        s.bold = QString::fromUtf16(row.bold);
        SCOPED_TRACE(s.sizeName.toStdString() + s.bold.toStdString());
        EXPECT_EQ(fittedCharsPerLine(s, measurer), row.chars);
        EXPECT_EQ(LayoutBodyJustified({}, s, measurer).lineBytes, 2 * row.chars);
        EXPECT_EQ(LayoutBodyPlain({}, s, measurer).lineBytes, 56);   // only the justified style checks
    }
}

TEST(BodyLayout, JustifiesBrokenLinesOnly)
{
    const report::FixedWidthMeasurer measurer;
    BodySettings s;   // 28 characters, 三号: W 56, height 21
    const QString paragraph = QStringLiteral("问：") + han(25) + QStringLiteral("“") + han(30);
    const BodyLayout body = LayoutBodyJustified({paragraph}, s, measurer);
    ASSERT_EQ(body.lines.size(), 3);
    // The opening quote may not end the line: it goes down, the line is short and stretched.
    EXPECT_EQ(body.lines[0].text, QStringLiteral("问：") + han(25));
    EXPECT_EQ(body.lines[0].fillers, runs("0,0,2x7,1x17,0"));
    // A full hanging line is not stretched; the last line never is.
    EXPECT_EQ(body.lines[1].text, QStringLiteral("    “") + han(25));
    EXPECT_TRUE(body.lines[1].fillers.isEmpty());
    EXPECT_EQ(body.lines[2].text, QStringLiteral("    ") + han(5));
    EXPECT_TRUE(body.lines[2].fillers.isEmpty());
    EXPECT_EQ(body.lineWidth, 28 * 21);
    EXPECT_EQ(body.bodyLineCount, 3);
}
