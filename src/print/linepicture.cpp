/*
 * Lays out one body line as a picture exactly pageWidth wide. The counting helpers classify
 * characters against the mark sets. RenderLinePicture measures each character, then either spreads
 * spare width over the stretching characters or, when the text is too wide, squeezes opening
 * brackets and other marks by up to half a mark. Finally it places each character at an x
 * position, drawing some twice where brackets overlap.
 */
#include "print/linepicture.h"

#include <cmath>
#include <cstdlib>

namespace bilu {

namespace {

bool inYfhOrZfh(const PrintMarks &m, char32_t c)
{
    return m.noStretch.contains(c) || m.pictureMarks.contains(c);
}

} // namespace

int CountPlainChars(const QString &text, const PrintMarks &marks)
{
    const GbkText t(text);
    int n = 0;
    for (int i = 0; i < t.charCount(); ++i) {
        const char32_t c = t.charCode(i);
        if (t.charBytes(i) == 1 || (!inYfhOrZfh(marks, c) && !marks.openBrackets.contains(c)))
            ++n;
    }
    return n;
}

QString PunctuationChars(const QString &text, const PrintMarks &marks)
{
    const GbkText t(text);
    QString out;
    for (int i = 0; i < t.charCount(); ++i) {
        if (t.charBytes(i) == 2 && inYfhOrZfh(marks, t.charCode(i)))
            out += t.charText(i);
    }
    return out;
}

int CountPunctuation(const QString &text, const PrintMarks &marks)
{
    const GbkText t(text);
    int n = 0;
    for (int i = 0; i < t.charCount(); ++i)
        n += t.charBytes(i) == 2 && inYfhOrZfh(marks, t.charCode(i));
    return n;
}

int CountInnerPunctuation(const QString &text, const PrintMarks &marks)
{
    const GbkText t(text);
    int n = 0;
    for (int i = 0; i < t.charCount(); ++i)
        n += t.charBytes(i) == 2 && t.charFirstByte(i) > 2 && inYfhOrZfh(marks, t.charCode(i));
    return n;
}

int CountInnerOpeners(const QString &text, const PrintMarks &marks)
{
    const GbkText t(text);
    int n = 0;
    for (int i = 0; i < t.charCount(); ++i)
        n += t.charBytes(i) == 2 && t.charFirstByte(i) > 1 && marks.openBrackets.contains(t.charCode(i));
    return n;
}

report::BodyLine RenderLinePicture(const QString &s, PictureVariant variant, const LinePictureInput &in)
{
    const PrintMarks &marks = *in.marks;
    const report::TextMeasurer &measurer = *in.measurer;
    const bool fixed = variant == PictureVariant::FixedSize;

    report::BodyLine line;
    line.kind = report::BodyLine::Kind::Picture;
    line.font = report::FontDescription{in.fontName, fixed ? 16.0 : in.bodyPointSize, false};
    line.text = s;
    line.pictureWidth = in.pageWidth;
    line.rule = true;
    line.ruleStyle = fixed ? report::PenStyle::Dash : report::PenStyle::Solid;

    const GbkText text(s);
    const int m = text.charCount();
    QList<QString> c;
    QList<qreal> width;   // advance at spacing 0
    qreal extent = 0;
    for (int i = 0; i < m; ++i) {
        c.append(text.charText(i).toString());
        width.append(measurer.cellAdvance(line.font, c.last()));
        extent += width.last();
    }
    const auto code = [&](int i) { return text.charCode(i); };
    const auto inZfh1 = [&](int i) { return marks.openBrackets.contains(code(i)); };

    const int nPunct = CountPunctuation(s, marks);
    const int nDiv = fixed ? nPunct : CountInnerPunctuation(s, marks);
    const int nPlain = CountPlainChars(s, marks);
    const int nOpen = CountInnerOpeners(s, marks);
    const QString punct = PunctuationChars(s, marks);

    // The small epsilon stops a width equal to pageWidth up to rounding from flooring to -1. A
    // slack of exactly 0 also takes the squeezed path.
    int slack = int(std::floor(in.pageWidth - extent + 1e-6));
    const bool squeezed = slack <= 0;

    // Squeeze the opening brackets, then the other marks, by up to half a mark each.
    int half = 0;
    int q = 0;
    int r = 0;
    if (slack < 0) {
        // half is half the advance of the first punctuation mark, truncated. With no inner
        // openers, slack -7, three inner marks and half 8 give q=2 and r=1, and slack becomes 0.
        half = punct.isEmpty() ? 0 : int(measurer.cellAdvance(line.font, GbkText(punct).charText(0)) / 2);
        if (std::abs(slack) > half * nOpen)
            slack += half * nOpen;
        if (slack < 0 && nPunct > 0 && nDiv > 0) {
            q = std::abs(slack) / nDiv;
            if (q > half) {
                q = half;
                slack += half * nDiv;
            } else {
                if (half - 1 > q)
                    r = std::abs(slack) % nDiv;
                slack += q * nDiv + r;
            }
        }
    }

    // What is left goes to the counted characters. A spread goes to exactly the characters
    // that take it (the stretching ones after the head of a hanging line), so the line ends
    // at the picture's edge and never runs past it.
    const bool hanging = in.indent == Indent::Hanging;
    // The first four characters of a hanging line take no share of a spread.
    const auto takesSpread = [&](int i) {
        const bool counted = text.charBytes(i) == 1 || (!marks.noStretch.contains(code(i)) && !inZfh1(i));
        return counted && !(hanging && i < 4);
    };
    int takers = 0;
    for (int i = 0; i < m; ++i)
        takers += takesSpread(i);
    // Spare width is split evenly: slack 10 over 4 takers gives base 2 and remainder 2, which
    // spacingOf counts down to give early takers one unit more. A negative slack gives a negative
    // base.
    const int divisor = squeezed ? nPlain - (hanging ? 4 : 0) : takers;
    int base = 0;
    int rem = 0;
    if (slack != 0 && divisor > 0) {
        base = std::abs(slack) / divisor * (slack < 0 ? -1 : 1);
        rem = std::abs(slack) % divisor;
    }
    const int rem0 = rem;

    auto spacingOf = [&](int i) {
        // While squeezed, marks past the line's head take the squeeze: an opening bracket loses
        // half, other marks q, or q+1 while r stays positive. Marks within the first one (fixed)
        // or three (body) characters take only base.
        if (squeezed && inYfhOrZfh(marks, code(i))) {
            if (i < (fixed ? 1 : 3))
                return base;
            --r;
            if (inZfh1(i))
                return -half;
            return r > 0 ? -q - 1 : -q;
        }
        if (!squeezed && !takesSpread(i))
            return 0;
        if (hanging && i < 4)
            return base;
        --rem;
        if (rem > 0)
            return slack > 0 ? base + 1 : base - 1;
        return base;
    };

    int spacing = 0;
    const auto advance = [&](int i) { return width[i] + spacing; };
    const auto draw = [&](int i, qreal x) { line.placed.append({c[i], x, width[i]}); };

    // x is where the next character is drawn, t the position after the last one drawn, and u where
    // the last ordinary character was drawn. Drawing starts one unit in from the left edge.
    qreal x = 1;
    qreal t = 0;
    qreal u = 0;
    int run = 0;
    for (int i = 0; i < m; ++i) {
        spacing = spacingOf(i);
        // An opening bracket after the first character is drawn half a mark left of t, overlapping
        // the character before it. The inner loop walks back over the run of brackets, redrawing
        // each, then draws the character before the run again so it lies on top.
        if (inZfh1(i) && i > 0) {
            ++run;
            int n = run;
            for (int j = i;;) {
                if (inZfh1(j)) {
                    const qreal xj = t - half;
                    draw(j, xj);
                    if (j == i)
                        x = xj + advance(j) + half;
                    if (j == 0)
                        break;
                    const int p = j - 1;
                    if (inZfh1(p)) {
                        t = xj - advance(p) + (i > 1 ? std::abs(n - 1) * half : half);
                    } else {
                        spacing = (rem0 > 0 && rem0 >= i) ? (slack > 0 ? base + 1 : base - 1) : base;
                        t = xj - advance(p) + half;
                    }
                    u = t;
                    --n;
                    --j;
                } else {
                    draw(j, u);   // the character before the bracket, again on top
                    t = x + advance(j);
                    break;
                }
            }
        } else {
            draw(i, x);
            u = x;
            t = x + advance(i);
            x = t;
            run = 0;
        }
    }
    return line;
}

} // namespace bilu
