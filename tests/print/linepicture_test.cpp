#include "platform/report/measurer.h"
#include "print/linepicture.h"

#include <gtest/gtest.h>

using namespace bilu;

namespace {

// Every character 21 pixels wide (16 points), the page 604 wide, no indent.
struct Picture : ::testing::Test
{
    PrintMarks marks = PrintMarks::defaults();
    report::FixedWidthMeasurer measurer;
    LinePictureInput in{604, QStringLiteral("仿宋"), 16, Indent::None, &marks, &measurer};

    QList<qreal> xs(const report::BodyLine &line)
    {
        QList<qreal> out;
        for (const report::PlacedChar &c : line.placed)
            out.append(c.x);
        return out;
    }
    QString drawn(const report::BodyLine &line)
    {
        QString out;
        for (const report::PlacedChar &c : line.placed)
            out += c.character;
        return out;
    }
};

QString han(int n)
{
    return QString(n, QChar(u'中'));
}

} // namespace

TEST_F(Picture, SpreadsAShortLineToTheWidth)
{
    // 525 pixels spread by 79: spacing 4 for the first three characters, 3 for the others.
    const report::BodyLine line = RenderLinePicture(han(25), PictureVariant::FixedSize, in);
    const QList<qreal> x = xs(line);
    ASSERT_EQ(x.size(), 25);
    EXPECT_EQ(x.mid(0, 6), (QList<qreal>{1, 26, 51, 76, 100, 124}));
    EXPECT_EQ(x.last() + 24 - 1, 603);   // the last cell, spacing included, ends at pixel 603
    EXPECT_EQ(line.kind, report::BodyLine::Kind::Picture);
    EXPECT_EQ(line.text, han(25));
    EXPECT_EQ(line.pictureWidth, 604);
    EXPECT_TRUE(line.rule);
    EXPECT_EQ(line.ruleStyle, report::PenStyle::Dash);
    EXPECT_EQ(line.font.pointSize, 16);
}

TEST_F(Picture, SqueezesTheMarksFirst)
{
    // 609 pixels: the comma gives up the 5 pixels, the characters after it move left by 5
    // and the last one ends at pixel 604.
    const QString s = han(20) + QStringLiteral("，") + han(8);
    const QList<qreal> x = xs(RenderLinePicture(s, PictureVariant::FixedSize, in));
    ASSERT_EQ(x.size(), 29);
    EXPECT_EQ(x[20], 1 + 20 * 21);
    EXPECT_EQ(x[21], 1 + 21 * 21 - 5);
    EXPECT_EQ(x.last() + 21 - 1, 604);
}

TEST_F(Picture, PullsASqueezedOpeningBracketOverTheCharacterBefore)
{
    // The bracket is drawn half a mark to the left, the comma before it drawn again on top;
    // the characters after the bracket keep their places.
    const QString s = han(9) + QStringLiteral("，（") + han(18);
    const report::BodyLine line = RenderLinePicture(s, PictureVariant::FixedSize, in);
    EXPECT_EQ(drawn(line), han(9) + QStringLiteral("，（，") + han(18));
    const QList<qreal> x = xs(line);
    EXPECT_EQ(x.mid(9, 4), (QList<qreal>{190, 196, 185, 227}));
    EXPECT_EQ(x.last() + 21 - 1, 604);
}

TEST_F(Picture, BodySizeVariantKeepsItsOwnSizeAndSolidRule)
{
    in.bodyPointSize = 14;   // 19 pixels
    in.indent = Indent::Hanging;
    const report::BodyLine line = RenderLinePicture(QStringLiteral("问：") + han(20), PictureVariant::BodySize, in);
    EXPECT_EQ(line.font.pointSize, 14);
    EXPECT_FALSE(line.font.bold);
    EXPECT_EQ(line.ruleStyle, report::PenStyle::Solid);
    // 418 pixels spread by 186 over the 18 characters after the head of four: 11 for the
    // first five, 10 for the others, so the last cell ends at the picture's edge.
    const QList<qreal> x = xs(line);
    EXPECT_EQ(x.mid(0, 6), (QList<qreal>{1, 20, 39, 58, 77, 107}));
    EXPECT_EQ(x.last(), 575);
    EXPECT_EQ(x.last() + 19 + 10, 604);
}

TEST_F(Picture, CountingHelpers)
{
    const QString s = QStringLiteral("“甲”，（乙）abc");
    EXPECT_EQ(CountPlainChars(s, marks), 5);   // 甲 乙 a b c
    EXPECT_EQ(PunctuationChars(s, marks), QStringLiteral("“”，）"));
    EXPECT_EQ(CountPunctuation(s, marks), 4);
    EXPECT_EQ(CountInnerPunctuation(s, marks), 3);   // not the “ at byte 1
    EXPECT_EQ(CountInnerOpeners(s, marks), 1);
    EXPECT_EQ(CountInnerOpeners(QStringLiteral("（乙"), marks), 0);
}
