#include "platform/report/measurer.h"
#include "print/bodylayout.h"
#include "print/linebreak.h"

#include <gtest/gtest.h>

using namespace bilu;

namespace {

struct Line
{
    QString text;
    bool picture = false;
    bool operator==(const Line &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Line &l)
{
    return os << (l.picture ? "picture:" : "text:") << l.text.toStdString();
}

std::vector<Line> linesOf(const BodyLayout &layout)
{
    std::vector<Line> lines;
    for (const report::BodyLine &l : layout.lines)
        lines.push_back({l.text, l.kind == report::BodyLine::Kind::Picture});
    return lines;
}

BodySettings settings(int charsPerLine, const char16_t *indent)
{
    BodySettings s;
    s.charsPerLine = charsPerLine;
    s.indent = QString::fromUtf16(indent);
    return s;
}

} // namespace

TEST(BreakSelection, ChineseRulesAtTwentyBytes)
{
    const struct
    {
        const char16_t *paragraph, *line;
    } rows[] = {
        {u"一二三四五六七八九十甲乙丙丁", u"一二三四五六七八九十"},
        {u"一二三四五六七八九，甲乙丙丁", u"一二三四五六七八九，"},
        {u"一二三四五六七八九十，乙丙丁", u"一二三四五六七八九"},
        {u"一二三四五六七八九十。”丙丁", u"一二三四五六七八九"},
        {u"一二三四五六七八九“十乙丙丁", u"一二三四五六七八九"},
        {u"一二三四五六七八（“十乙丙丁", u"一二三四五六七八"},
        {u"一二三四五六七八九十“乙丙丁", u"一二三四五六七八九十"},
        {u"一二三四五六七abcdefgh丙丁", u"一二三四五六七"},
        {u"一二三四五六七八九a十乙丙丁", u"一二三四五六七八九a"},
        {u"一二三四五六七八九ab，丙丁", u"一二三四五六七八九"},
        {u"一二三四五六七八九十12345", u"一二三四五六七八九十"},
        {u"abcdefghijklmnopqrstuvwxyz", u"abcdefghij"},
    };
    const PrintMarks marks = PrintMarks::defaults();
    for (const auto &row : rows) {
        const GbkText r(QString::fromUtf16(row.paragraph));
        SCOPED_TRACE(r.text().toStdString());
        EXPECT_EQ(r.leftBytes(BreakSelection(r, 20, marks)), QString::fromUtf16(row.line));
    }
}

TEST(BreakSelection, AlwaysKeepsAWholeCharacter)
{
    // Widths where the rules would leave nothing or split a character.
    const PrintMarks marks = PrintMarks::defaults();
    const struct
    {
        const char16_t *paragraph;
        int width;
        const char16_t *line, *pictureLine;   // a picture line may pass the width
    } rows[] = {
        {u"，，，，，，", 3, u"，", u"，"},      // marks only, narrow
        {u"“““““““", 3, u"“", u"““"},
        {u"中文", 1, u"中", u"中"},             // narrower than one character
        {u"中文", 0, u"中", u"中"},
        {u"abcdefgh", 1, u"a", u"a"},
        {u"a中文", 2, u"a", u"a中"},            // the width ends inside 中
        // A character GBK lacks takes two bytes like any Chinese one: here it crosses the width.
        {u"一二三四五六七八九a😀乙", 20, u"一二三四五六七八九a", u"一二三四五六七八九a😀"},
    };
    for (const auto &row : rows) {
        const GbkText r(QString::fromUtf16(row.paragraph));
        SCOPED_TRACE(r.text().toStdString() + " at " + std::to_string(row.width));
        EXPECT_EQ(r.leftBytes(BreakSelection(r, row.width, marks)), QString::fromUtf16(row.line));
        EXPECT_EQ(r.leftBytes(PictureBreak(r, row.width, marks.closing)), QString::fromUtf16(row.pictureLine));
    }
}

TEST(PictureBody, BreaksByTheClosingMarks)
{
    // Plain paragraph mode, ten characters a line.
    const struct
    {
        const char16_t *paragraph;
        std::vector<Line> lines;
    } rows[] = {
        {u"一二三四五六七八九十甲乙丙丁", {{"一二三四五六七八九十"}, {"甲乙丙丁"}}},
        {u"一二三四五六七八九，甲乙丙丁", {{"一二三四五六七八九，"}, {"甲乙丙丁"}}},
        {u"一二三四五六七八九十，乙丙丁", {{"一二三四五六七八九十，", true}, {"乙丙丁"}}},
        {u"一二三四五六七八九十。”丙丁", {{"一二三四五六七八九十。”", true}, {"丙丁"}}},
        {u"一二三四五六七八九十,a丙丁", {{"一二三四五六七八九", true}, {"十,a丙丁"}}},
        {u"一二三四五六七八九十，a丙丁", {{"一二三四五六七八九十，", true}, {"a丙丁"}}},
        {u"一二三四五六七八九a十乙丙丁", {{"一二三四五六七八九a十", true}, {"乙丙丁"}}},
        {u"一二三四五六七八九a十，丙丁", {{"一二三四五六七八九a", true}, {"十，丙丁"}}},
        {u"一二三四五六七八九ab，丙丁", {{"一二三四五六七八九ab，", true}, {"丙丁"}}},
        {u"一二三四五六七八九abc丙丁", {{"一二三四五六七八九abc", true}, {"丙丁"}}},
        {u"一二三四五六七八九abcd乙丙", {{"一二三四五六七八九", true}, {"abcd乙丙"}}},
        {u"一二三四五六七八九ab，。乙丙", {{"一二三四五六七八九", true}, {"ab，。乙丙"}}},
        {u"一二三四五六七八ab，，丙丁", {{"一二三四五六七八ab，，", true}, {"丙丁"}}},
        {u"一二三四五六七八九十“乙丙丁", {{"一二三四五六七八九十"}, {"“乙丙丁"}}},
        {u"一二三四五六七八九十12345", {{"一二三四五六七八九十"}, {"12345"}}},
        // Past the table: a closing mark across the width after a Chinese character takes
        // that character down with it; a line of ASCII alone still moves on.
        {u"一二三四五六七八九a，，，丙", {{"一二三四五六七八九", true}, {"a，，，丙"}}},
        {u"一二三四五六七八九十1234567890abc", {{"一二三四五六七八九十"}, {"1234567890abc"}}},
        {u"abcdefghijklmnopqrstuvwxyz", {{"abcdefghijklmnopqrst"}, {"uvwxyz"}}},
    };
    const report::FixedWidthMeasurer measurer;
    for (const auto &row : rows) {
        const QString paragraph = QString::fromUtf16(row.paragraph);
        SCOPED_TRACE(paragraph.toStdString());
        EXPECT_EQ(linesOf(LayoutBodyAsPictures({paragraph}, settings(10, u"无"), measurer)), row.lines);
    }
}

TEST(BodyIndent, HangingAndFirstLineIndent)
{
    const QString paragraph = QStringLiteral("问：一二三四五六七八九十甲乙丙丁戊己庚辛");
    const std::vector<Line> hanging{{"问：一二三四五六七八"}, {"    九十甲乙丙丁戊己"}, {"    庚辛"}};
    const std::vector<Line> firstLine{{"    问：一二三四五六"}, {"七八九十甲乙丙丁戊己"}, {"庚辛"}};
    const report::FixedWidthMeasurer measurer;
    for (auto layout : {LayoutBodyAsPictures, LayoutBodyJustified}) {
        EXPECT_EQ(linesOf(layout({paragraph}, settings(10, u"悬挂缩进"), measurer, nullptr)), hanging);
        EXPECT_EQ(linesOf(layout({paragraph}, settings(10, u"首行缩进"), measurer, nullptr)), firstLine);
    }
    // Without a prefix nothing hangs; an empty paragraph is one empty line (four spaces
    // with a first-line indent).
    EXPECT_EQ(linesOf(LayoutBodyJustified({QStringLiteral("一二三四五六七八九十甲乙"), QString()},
                                          settings(10, u"悬挂缩进"), measurer)),
              (std::vector<Line>{{"一二三四五六七八九十"}, {"甲乙"}, {""}}));
    EXPECT_EQ(linesOf(LayoutBodyJustified({QString()}, settings(10, u"首行缩进"), measurer)),
              (std::vector<Line>{{"    "}}));
}

TEST(PlainBody, WrapsTheEditorTextByThePageWidth)
{
    // Cells of 21 units (三号 in a fixed-pitch face): ten Chinese characters fill 210.
    const report::FixedWidthMeasurer measurer;
    const qreal hang = 29 * 4.0 / 3;   // thnr_linespace 29 points
    struct Row
    {
        const char16_t *indent;
        const char16_t *paragraph;
        std::vector<std::pair<QString, qreal>> lines;   // text and indent
    };
    const Row rows[] = {
        // Only the hanging indent moves the wrapped lines, every paragraph's alike; the
        // first-line indent adds no spaces.
        {u"悬挂缩进", u"问：一二三四五六七八九十甲乙丙丁",
         {{QStringLiteral("问：一二三四五六七八"), 0}, {QStringLiteral("九十甲乙丙丁"), hang}}},
        {u"悬挂缩进", u"一二三四五六七八九十甲乙丙丁戊己庚辛子丑",
         {{QStringLiteral("一二三四五六七八九十"), 0}, {QStringLiteral("甲乙丙丁戊己庚辛"), hang},
          {QStringLiteral("子丑"), hang}}},
        {u"首行缩进", u"问：一二三四五六七八九十甲乙丙丁",
         {{QStringLiteral("问：一二三四五六七八"), 0}, {QStringLiteral("九十甲乙丙丁"), 0}}},
        {u"无", u"问：一二三四五六七八九十甲乙丙丁",
         {{QStringLiteral("问：一二三四五六七八"), 0}, {QStringLiteral("九十甲乙丙丁"), 0}}},
        {u"首行缩进", u"", {{QString(), 0}}},
        // A Latin word crossing the edge moves down whole; one that fills the line stays.
        {u"无", u"一二三四五六七八abcdefgh", {{QStringLiteral("一二三四五六七八"), 0}, {QStringLiteral("abcdefgh"), 0}}},
        {u"无", u"一二三四五六七八abcd乙", {{QStringLiteral("一二三四五六七八abcd"), 0}, {QStringLiteral("乙"), 0}}},
        // A closing mark takes the character before it to the next line, and the whole
        // number when that character ends one.
        {u"无", u"一二三四五六七八九十，乙", {{QStringLiteral("一二三四五六七八九"), 0}, {QStringLiteral("十，乙"), 0}}},
        {u"无", u"一二三四五六七八九12，乙", {{QStringLiteral("一二三四五六七八九"), 0}, {QStringLiteral("12，乙"), 0}}},
        // A word longer than the line is cut where the line is full.
        {u"无", u"abcdefghijklmnopqrstuvwxyz", {{QStringLiteral("abcdefghijklmnopqrst"), 0}, {QStringLiteral("uvwxyz"), 0}}},
    };
    for (const Row &row : rows) {
        BodySettings s = settings(28, row.indent);
        s.pageWidth = 210;
        const BodyLayout body = LayoutBodyPlain({QString::fromUtf16(row.paragraph)}, s, measurer);
        SCOPED_TRACE(QString::fromUtf16(row.paragraph).toStdString() + " " + s.indent.toStdString());
        std::vector<std::pair<QString, qreal>> lines;
        for (const report::BodyLine &l : body.lines)
            lines.emplace_back(l.text, l.indent);
        EXPECT_EQ(lines, row.lines);
        EXPECT_EQ(body.bodyLineCount, int(row.lines.size()));
        EXPECT_EQ(body.lineWidth, 210);
        for (const report::BodyLine &l : body.lines)
            EXPECT_TRUE(l.fillers.isEmpty());
    }
}

TEST(PictureBody, PrefixProbeFollowsTheLatestStandardLine)
{
    // The second standard line begins with "答：", so the lines after it hang.
    const QString paragraph = QStringLiteral("一二三四五六七八九十答：甲乙丙丁戊己庚辛子丑寅卯");
    const report::FixedWidthMeasurer measurer;
    EXPECT_EQ(linesOf(LayoutBodyAsPictures({paragraph}, settings(10, u"悬挂缩进"), measurer)),
              (std::vector<Line>{{"一二三四五六七八九十"}, {"答：甲乙丙丁戊己庚辛"}, {"    子丑寅卯"}}));
}
