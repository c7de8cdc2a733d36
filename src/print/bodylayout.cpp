/*
 * Lays the record's paragraphs out as body lines in three styles. The justified and picture styles
 * break by GBK byte counts against a line of 2 bytes per character, and the plain style breaks by
 * measured widths. Each style walks the paragraphs in order, appends one report::BodyLine per
 * ruled line to the shared BodyLayout and counts bodyLineCount. An exception thrown while breaking
 * stops the walk and is kept in BodyLayout::failure. finish then always runs, so fill lines and
 * signature lines follow whatever was laid out. LastPageFill and fittedCharsPerLine supply the
 * fill count and the line width that these walks use.
 */
#include "print/bodylayout.h"

#include "core/error.h"
#include "print/fontsize.h"
#include "print/justify.h"
#include "print/linebreak.h"
#include "print/linepicture.h"
#include "services/session.h"

#include <exception>
#include <optional>

namespace bilu {
namespace {

// Both the first-line indent and the prefix of every hanging line; as four GBK bytes it is why the
// hanging width is lineBytes - 4.
const QString FourSpaces = QStringLiteral("    ");

report::FontDescription bodyFont(const BodySettings &s)
{
    // Only "1" makes the body bold here, while fittedCharsPerLine's measuring font is bold for
    // anything other than "0".
    return {s.fontName, qreal(pointSizeOfName(s.sizeName)), s.bold == u"1"};
}

// An empty fillers list means the line is drawn as it stands, without stretching.
report::BodyLine textLine(const QString &text, const report::FontDescription &font, QList<int> fillers = {})
{
    report::BodyLine line;
    line.kind = report::BodyLine::Kind::Text;
    line.font = font;
    line.text = text;
    line.fillers = std::move(fillers);
    return line;
}

// An Error keeps its own message text; any other exception falls back to what(), read as UTF-8.
QString errorText(const std::exception &e)
{
    if (const auto *error = dynamic_cast<const Error *>(&e))
        return error->message();
    return QString::fromUtf8(e.what());
}

// A failure ends the paragraph loop; what was laid out stays, and the finish runs as usual.
void recordFailure(BodyLayout &out, int paragraph, const QString &rest, const QString &message,
                   const LayoutErrorLog *log)
{
    // The paragraph index and the unplaced rest are those at the moment of the throw, which is why
    // the callers keep p and rest outside their try blocks.
    out.failure = BodyLayoutFailure{paragraph, rest, message};
    if (log)
        log->append(paragraph, rest, message);
}

// Counts lineBytes / 2 full-width cells in integer division, then caps the result at the page
// width. For example, 56 bytes are 28 cells; at an advance of 21 each that is 588, which stays
// under a page width of 604.
qreal fullLineWidth(const BodySettings &s, const report::TextMeasurer &measurer, int lineBytes)
{
    const qreal w = lineBytes / 2 * measurer.cellAdvance(bodyFont(s), u"中");
    return std::min<qreal>(w, s.pageWidth);
}

// The paragraph loop of the justified and plain styles: emits every line with the
// justification it needs (none for a full line, the last line of a paragraph and an empty
// one).
template <typename AddLine>
void breakParagraphs(const QStringList &paragraphs, const BodySettings &s, int lineBytes, BodyLayout &out,
                     const LayoutErrorLog *log, AddLine addLine)
{
    const Indent indent = indentOfName(s.indent);
    const int width = lineBytes;
    // A hanging line gives up 4 bytes to the FourSpaces prefix, so a 56-byte line leaves 52 for
    // text.
    const int hangingWidth = lineBytes - 4;
    int p = 0;
    QString rest;
    try {
        for (; p < paragraphs.size(); ++p) {
            rest = paragraphs[p];
            // The spaces go on before the emptiness check, so under a first-line indent an empty
            // paragraph becomes a four-space line and passes through the breaking loop.
            if (indent == Indent::FirstLine)
                rest = FourSpaces + rest;
            // An empty paragraph still takes one ruled line and counts as a body line, with no
            // justification.
            if (rest.isEmpty()) {
                addLine(QString(), std::optional<LineVariant>());
                ++out.bodyLineCount;
                continue;
            }
            // Set only once per paragraph, from the first overlong line's leading width bytes. A
            // paragraph whose first line fits whole never sets it, so that paragraph never hangs.
            QString firstCut;
            for (int j = 0; !rest.isEmpty(); ++j) {
                const GbkText r(rest);
                // Hanging applies only under Indent::Hanging, from the second line on, and only
                // when the paragraph's first cut starts with a prefix that beginsWithPrefix
                // recognises.
                if (indent == Indent::Hanging && j > 0 && beginsWithPrefix(firstCut)) {
                    if (r.byteCount() <= hangingWidth) {
                        addLine(FourSpaces + rest, std::optional<LineVariant>());
                        rest.clear();
                    } else {
                        // BreakSelection chooses the byte count of the line within hangingWidth. A
                        // line that comes out exactly full needs no stretching; a shorter one is
                        // justified as a hanging line.
                        const int b = BreakSelection(r, hangingWidth, s.marks);
                        addLine(FourSpaces + r.leftBytes(b),
                             b == hangingWidth ? std::optional<LineVariant>() : LineVariant::Hanging);
                        rest = r.afterBytes(b);
                    }
                } else if (r.byteCount() <= width) {
                    addLine(rest, std::optional<LineVariant>());
                    rest.clear();
                } else {
                    // Only the first overlong line of the paragraph is kept as the probe for the
                    // hanging test.
                    if (firstCut.isEmpty())
                        firstCut = r.prefixBytes(width);
                    const int b = BreakSelection(r, width, s.marks);
                    // A break exactly at the width leaves a full line; any earlier break is
                    // stretched with the standard variant.
                    addLine(r.leftBytes(b), b == width ? std::optional<LineVariant>() : LineVariant::Standard);
                    rest = r.afterBytes(b);
                }
                // Each emitted line counts once, whichever branch produced it; LastPageFill later
                // relies on this count.
                ++out.bodyLineCount;
            }
        }
    } catch (const std::exception &e) {
        recordFailure(out, p, rest, errorText(e), log);
    }
}

// Fill lines and signature lines after the body.
void finish(BodyLayout &out, const BodySettings &s)
{
    const report::FontDescription font = bodyFont(s);
    const QString place = s.signaturePlace;
    // The fill is clamped at zero because LastPageFill can go negative, for example when there are
    // more signature lines than a later page holds. Every fill line is FourSpaces rather than
    // empty text.
    if (place == u"末页尾部") {
        out.fillLines = std::max(0, LastPageFill(out.bodyLineCount, s.firstPageLines, s.laterPageLines,
                                                 int(s.signatureLines.size())));
        for (int i = 0; i < out.fillLines; ++i)
            out.lines.append(textLine(FourSpaces, font));
    }
    // With "不显示", neither fill lines nor signature lines are added.
    if (place == u"不显示")
        return;
    // With "每页尾部", the lines go to the page footer instead of the body, and no fill lines are
    // added.
    if (place == u"每页尾部") {
        out.footerSignatureLines = s.signatureLines;
        return;
    }
    // Any other setting, "末页尾部" included, appends the signature lines after the body and after any
    // fill lines.
    for (const QString &line : s.signatureLines)
        out.lines.append(textLine(line, font));
}

} // namespace

BodySettings BodySettings::fromLayout(const PrintLayout &layout)
{
    BodySettings s;
    bool ok = false;
    // Values are trimmed before parsing, so " 604 " is accepted as 604.
    const int width = layout.pagewidth.trimmed().toInt(&ok);
    if (ok)
        s.pageWidth = width;
    s.fontName = layout.thnr_font;
    s.sizeName = layout.thnr_size;
    s.bold = layout.thnr_bold;
    s.indent = layout.thnr_sj;
    s.signaturePlace = layout.thnr_qm_wz;
    const int spacing = layout.thnr_linespace.trimmed().toInt(&ok);
    if (ok)
        s.lineSpacing = spacing;
    s.marks = PrintMarks::fromLayout(layout);
    return s;
}

// Worked example with F=20, C=22 and s=3. L=30 gives x=10 lines on the current later page, so
// 22-10-3=9 fill lines. L=41 gives x=21, and 22-21-3=-2 does not fit, so the result is
// (22-3)+(22-21)=20, carrying the signatures to the next page's foot.
int LastPageFill(int bodyLines, int firstPageLines, int laterPageLines, int signatureLines)
{
    // The floor of 1 keeps the modulo below from dividing by zero when laterPageLines is zero or
    // negative.
    const int c = std::max(1, laterPageLines);
    const int f = firstPageLines;
    const int s = signatureLines;
    if (bodyLines >= f) {
        const int x = (bodyLines - f) % c;
        return c - x - s >= 0 ? c - x - s : (c - s) + (c - x);
    }
    // An exact fit on the first page is not taken: with L=17 the difference is 20-17-3=0, so the
    // else branch gives (22-3)+3=22. A later page that fits exactly returns 0 instead.
    return f - bodyLines - s > 0 ? f - bodyLines - s : (c - s) + (f - bodyLines);
}

int fittedCharsPerLine(const BodySettings &s, const report::TextMeasurer &measurer, int *charHeight)
{
    // Always measured in 仿宋, whatever face the body is printed in.
    const report::FontDescription font{QStringLiteral("仿宋"), qreal(pointSizeOfName(s.sizeName)), s.bold != u"0"};
    // In the width test, h is also the width reckoned for each character: a line of n characters
    // counts as h*n.
    const int h = measurer.height(font);
    const int a = measurer.averageCharWidth(font);
    if (charHeight)
        *charHeight = h;
    int n = s.charsPerLine;
    // At most one character is taken off. With pageWidth 604, n 28 and h 21, the slack is 16, so a
    // non-bold average width a above 11 gives 27; a bold font is allowed to overrun by up to 3.
    if (font.bold ? s.pageWidth - h - h * n < -3 : s.pageWidth - a - h * n < 5)
        --n;
    return n;
}

BodyLayout LayoutBodyJustified(const QStringList &paragraphs, const BodySettings &s,
                               const report::TextMeasurer &measurer, const LayoutErrorLog *log)
{
    BodyLayout out;
    const int n = fittedCharsPerLine(s, measurer, &out.charHeight);
    // Two GBK bytes for each full-width character of the fitted count.
    out.lineBytes = 2 * n;
    out.lineWidth = fullLineWidth(s, measurer, out.lineBytes);
    const report::FontDescription font = bodyFont(s);
    // JustifyInput keeps a pointer to s.marks, which stays valid because s outlives the whole
    // call.
    const JustifyInput justify{out.lineBytes, out.charHeight, indentOfName(s.indent), &s.marks};
    breakParagraphs(paragraphs, s, out.lineBytes, out, log,
                    [&](const QString &line, std::optional<LineVariant> variant) {
                        out.lines.append(textLine(line, font, variant ? JustifyLine(line, *variant, justify) : QList<int>()));
                    });
    finish(out, s);
    return out;
}

BodyLayout LayoutBodyPlain(const QStringList &paragraphs, const BodySettings &s,
                           const report::TextMeasurer &measurer, const LayoutErrorLog *log)
{
    BodyLayout out;
    // Here the line bytes are not fitted, and the stretch width is the whole page width; this
    // style never stretches.
    out.lineBytes = 2 * s.charsPerLine;
    out.lineWidth = s.pageWidth;
    const report::FontDescription font = bodyFont(s);
    // The rich text's paragraph offset: points, at 96 report units per inch.
    const qreal offset = s.indent == u"悬挂缩进" ? s.lineSpacing * report::UnitsPerInch / 72.0 : 0;
    int p = 0;
    QString rest;
    try {
        for (; p < paragraphs.size(); ++p) {
            rest = paragraphs[p];
            if (rest.isEmpty()) {
                out.lines.append(textLine(QString(), font));
                ++out.bodyLineCount;
                continue;
            }
            // The first line of a paragraph gets the full page width; each later line loses the
            // offset and is drawn shifted right by it.
            for (bool first = true; !rest.isEmpty(); first = false) {
                const GbkText r(rest);
                const int n = WrapCount(r, s.pageWidth - (first ? 0 : offset), font, s.marks, measurer);
                // WrapCount returns at least one character for non-empty text, so rest always
                // shrinks and the loop ends. charLastByte(n - 1) is the byte boundary after the
                // n-th character.
                report::BodyLine line = textLine(r.leftBytes(r.charLastByte(n - 1)), font);
                line.indent = first ? 0 : offset;
                out.lines.append(line);
                rest = r.afterBytes(r.charLastByte(n - 1));
                ++out.bodyLineCount;
            }
        }
    } catch (const std::exception &e) {
        recordFailure(out, p, rest, errorText(e), log);
    }
    finish(out, s);
    return out;
}

int WrapCount(const GbkText &text, qreal width, const report::FontDescription &font, const PrintMarks &marks,
              const report::TextMeasurer &measurer)
{
    const int count = text.charCount();
    // The index bounds make word(-1) and word(count) false, so the word scan can look one
    // character outside the text without checking first.
    const auto ascii = [&](int i) { return i >= 0 && i < count && text.charCode(i) < 0x80; };
    const auto word = [&](int i) { return ascii(i) && text.charCode(i) != u' '; };
    qreal used = 0;
    int n = 0;
    while (n < count) {
        const qreal advance = measurer.cellAdvance(font, text.charText(n));
        // The first character is taken even when it alone is wider than the line. The 1e-6
        // tolerance keeps rounding in the summed widths from dropping a character that fits
        // exactly.
        if (n > 0 && used + advance > width + 1e-6)
            break;
        used += advance;
        ++n;
    }
    if (n == count)
        return n;
    // A closing mark never begins a line: the character before it goes down with it.
    int next = n;
    // Example: when "。" is the first character that does not fit, next moves back to the character
    // before it, and both go down together. The next > 1 check keeps at least one character on the
    // line.
    if (marks.closing.contains(text.charCode(next)) && next > 1)
        --next;
    // A Latin word (or number) moves down whole unless it starts the line.
    if (word(next) && word(next - 1)) {
        int start = next - 1;
        while (start > 0 && word(start - 1))
            --start;
        // A word that reaches back to the start of the line is cut where the width ran out,
        // because moving it down would leave the line empty.
        if (start > 0)
            next = start;
    }
    return next;
}

BodyLayout LayoutBodyAsPictures(const QStringList &paragraphs, const BodySettings &s,
                                const report::TextMeasurer &measurer, const LayoutErrorLog *log)
{
    BodyLayout out;
    // The width is taken from charsPerLine with no fitting check, unlike the justified style.
    const int width = 2 * s.charsPerLine;
    const int hangingWidth = width - 4;
    out.lineBytes = width;
    out.lineWidth = fullLineWidth(s, measurer, width);
    const report::FontDescription font = bodyFont(s);
    const Indent indent = indentOfName(s.indent);
    // Any indent setting, first-line or hanging, turns on both the four-space prefix handling and
    // the hanging of prefixed paragraphs.
    const bool indentMode = indent != Indent::None;
    const LinePictureInput picture{s.pageWidth, s.fontName, qreal(pointSizeOfName(s.sizeName)), indent, &s.marks, &measurer};

    int p = 0;
    QString rest;
    try {
        for (; p < paragraphs.size(); ++p) {
            rest = paragraphs[p];
            if (indentMode && indent == Indent::FirstLine)
                rest = FourSpaces + rest;
            if (rest.isEmpty()) {
                out.lines.append(textLine(QString(), font));
                ++out.bodyLineCount;
                continue;
            }
            // The probe is the head of the most recent standard line; once it shows a
            // prefix, the rest of the paragraph hangs under it.
            QString probe;
            for (int j = 0; !rest.isEmpty(); ++j) {
                const GbkText r(rest);
                // Unlike the justified style, the probe is renewed at every standard break.
                // Hanging here needs only indentMode, not Indent::Hanging.
                if (indentMode && j > 0 && beginsWithPrefix(probe)) {
                    if (r.byteCount() <= hangingWidth) {
                        out.lines.append(textLine(FourSpaces + rest, font));
                        rest.clear();
                    } else {
                        // PictureBreak considers only the closing marks. A hanging line that is
                        // not exactly full is drawn as a fixed-size picture.
                        const int b = PictureBreak(r, hangingWidth, s.marks.closing);
                        const QString line = FourSpaces + r.leftBytes(b);
                        out.lines.append(b == hangingWidth ? textLine(line, font)
                                                           : RenderLinePicture(line, PictureVariant::FixedSize, picture));
                        rest = r.afterBytes(b);
                    }
                } else if (r.byteCount() <= width) {
                    out.lines.append(textLine(rest, font));
                    rest.clear();
                } else {
                    probe = r.prefixBytes(width);
                    const int b = PictureBreak(r, width, s.marks.closing);
                    const QString line = r.leftBytes(b);
                    // The same line is drawn at body size under an indent and at a fixed size
                    // without one.
                    const PictureVariant variant = indentMode ? PictureVariant::BodySize : PictureVariant::FixedSize;
                    out.lines.append(b == width ? textLine(line, font) : RenderLinePicture(line, variant, picture));
                    rest = r.afterBytes(b);
                }
                ++out.bodyLineCount;
            }
        }
    } catch (const std::exception &e) {
        recordFailure(out, p, rest, errorText(e), log);
    }
    finish(out, s);
    return out;
}

} // namespace bilu
