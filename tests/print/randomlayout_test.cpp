#include "core/gbk.h"
#include "platform/report/measurer.h"
#include "print/bodylayout.h"
#include "print/gbktext.h"
#include "print/justify.h"

#include <gtest/gtest.h>

#include <random>

using namespace bilu;

namespace {

// Characters that stress the byte rules: Chinese, ASCII words and numbers, marks of every
// set in both widths, characters GBK cannot encode (one outside the BMP), characters whose
// GBK bytes read across a boundary spell a mark (ⅰ = A2 A1, А = A7 A1) or a structure
// character (妠 = 8A 7B, 皚 = B0 7D).
const QList<QString> &alphabet()
{
    static const QList<QString> chars = [] {
        QList<QString> out;
        for (const QString &group : {QStringLiteral("一二三四五六七八九十甲乙丙丁安全生产检查"),
                                     QStringLiteral("abcdefgXYZ0123456789 "),
                                     QStringLiteral("，。、；：？！“”‘’（）《》【】…—·"),
                                     QStringLiteral(",.;:?!()[]{}$%<>`"),
                                     QStringLiteral("ⅰА妠皚奭€")}) {
            for (qsizetype i = 0; i < group.size(); ++i)
                out.append(group.mid(i, 1));
        }
        out.append(QStringLiteral("😀"));
        out.append(QStringLiteral("𠀀"));
        out.append(QStringLiteral("鿿"));   // not in GBK
        return out;
    }();
    return chars;
}

QString randomParagraph(std::mt19937 &rng)
{
    const QList<QString> &chars = alphabet();
    std::uniform_int_distribution<int> length(0, 90);
    std::uniform_int_distribution<int> pick(0, int(chars.size()) - 1);
    std::uniform_int_distribution<int> kind(0, 9);
    QString p;
    if (kind(rng) < 4)
        p = kind(rng) < 5 ? QStringLiteral("问：") : QStringLiteral("答:");
    const int n = length(rng);
    for (int i = 0; i < n; ++i) {
        // Runs of one kind make long words and long runs of marks.
        const QString &c = chars[pick(rng)];
        const int repeat = kind(rng) == 0 ? 1 + kind(rng) * 2 : 1;
        for (int k = 0; k < repeat && p.size() < 200; ++k)
            p += c;
    }
    return p;
}

bool wholeCharacters(const QString &s)
{
    return s.isEmpty() || (!s.front().isLowSurrogate() && !s.back().isHighSurrogate());
}

} // namespace

// Every layout of every paragraph ends, cuts only between whole characters, never makes
// a line longer than the rules allow, and gives back exactly the paragraph when its lines
// are joined without the indent spaces the layout added.
TEST(RandomParagraphs, LayoutsEndAndRejoinToTheirInput)
{
    using Layout = BodyLayout (*)(const QStringList &, const BodySettings &, const report::TextMeasurer &,
                                  const LayoutErrorLog *);
    const struct
    {
        const char *name;
        Layout layout;
        int overrun;   // bytes a line may pass the width
    } styles[] = {{"justified", LayoutBodyJustified, 0}, {"pictures", LayoutBodyAsPictures, 5}};
    const report::FixedWidthMeasurer measurer;
    std::mt19937 rng(20240506);

    for (int round = 0; round < 800; ++round) {
        const QString paragraph = randomParagraph(rng);
        const int bytes = Gbk::byteLength(paragraph);
        for (const auto &style : styles) {
            for (const char16_t *indentName : {u"无", u"悬挂缩进", u"首行缩进"}) {
                for (int chars : {1, 2, 3, 5, 10, 28}) {
                    BodySettings s;
                    s.charsPerLine = chars;
                    s.indent = QString::fromUtf16(indentName);
                    const BodyLayout body = style.layout({paragraph}, s, measurer, nullptr);
                    SCOPED_TRACE(testing::Message() << style.name << " " << s.indent.toStdString() << " " << chars
                                                    << " [" << paragraph.toStdString() << "]");
                    ASSERT_FALSE(body.failure.has_value());
                    ASSERT_LE(body.lines.size(), bytes + 5);
                    const int width = body.lineBytes;
                    const QString expected = s.indent == u"首行缩进" ? QStringLiteral("    ") + paragraph : paragraph;
                    const bool pictures = style.layout == LayoutBodyAsPictures;
                    QString joined;
                    QString probe;   // the head a standard line's rest begins with
                    bool probed = false;
                    for (qsizetype i = 0; i < body.lines.size(); ++i) {
                        QString line = body.lines[i].text;
                        ASSERT_TRUE(wholeCharacters(line));
                        const QString rest = expected.mid(joined.size());
                        // Lines after a head that begins with a prefix hang four spaces in; the
                        // picture style takes the head of its latest standard line in either
                        // indent mode, the others that of the first under a hanging indent.
                        const bool mayHang = pictures ? s.indent != u"无" : s.indent == u"悬挂缩进";
                        const bool hanging = mayHang && i > 0 && beginsWithPrefix(probe);
                        if (hanging) {
                            ASSERT_TRUE(line.startsWith(QStringLiteral("    ")));
                            line = line.mid(4);
                        } else if (Gbk::byteLength(rest) > width && (pictures || !probed)) {
                            probe = GbkText(rest).prefixBytes(width);
                            probed = true;
                        }
                        const int lineWidth = hanging ? width - 4 : width;
                        const bool oneChar = GbkText(line).charCount() == 1;
                        ASSERT_TRUE(Gbk::byteLength(line) <= lineWidth + style.overrun || oneChar)
                            << "line " << i << ": " << body.lines[i].text.toStdString();
                        ASSERT_TRUE(!line.isEmpty() || paragraph.isEmpty());
                        ASSERT_TRUE(rest.startsWith(line));
                        joined += line;
                    }
                    ASSERT_EQ(joined, expected);
                }
            }
        }
    }
}

// The plain body wraps by width: every line fits the page width (or holds one character),
// wrapped lines hang by the line spacing only under "悬挂缩进", and the lines give back the
// paragraph exactly, without added spaces.
TEST(RandomParagraphs, PlainBodyWrapsByWidthAndRejoinsToItsInput)
{
    const report::FixedWidthMeasurer measurer;
    std::mt19937 rng(20240507);
    for (int round = 0; round < 800; ++round) {
        const QString paragraph = randomParagraph(rng);
        for (const char16_t *indentName : {u"无", u"悬挂缩进", u"首行缩进"}) {
            for (int pageWidth : {30, 100, 604}) {
                BodySettings s;
                s.indent = QString::fromUtf16(indentName);
                s.pageWidth = pageWidth;
                const BodyLayout body = LayoutBodyPlain({paragraph}, s, measurer, nullptr);
                SCOPED_TRACE(testing::Message() << s.indent.toStdString() << " " << pageWidth << " ["
                                                << paragraph.toStdString() << "]");
                ASSERT_FALSE(body.failure.has_value());
                ASSERT_EQ(body.bodyLineCount, body.lines.size());
                QString joined;
                for (qsizetype i = 0; i < body.lines.size(); ++i) {
                    const report::BodyLine &line = body.lines[i];
                    ASSERT_TRUE(wholeCharacters(line.text));
                    ASSERT_TRUE(!line.text.isEmpty() || paragraph.isEmpty());
                    const qreal indent = i > 0 && s.indent == u"悬挂缩进" ? 29 * 4.0 / 3 : 0;
                    ASSERT_DOUBLE_EQ(line.indent, indent);
                    qreal width = 0;
                    for (const QString &c : SplitChars(line.text))
                        width += measurer.cellAdvance(line.font, c);
                    ASSERT_TRUE(width <= pageWidth - indent + 1e-6 || GbkText(line.text).charCount() == 1)
                        << "line " << i << ": " << line.text.toStdString();
                    joined += line.text;
                }
                ASSERT_EQ(joined, paragraph);
            }
        }
    }
}
