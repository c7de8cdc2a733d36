/*
 * Works out per-character filler shares that stretch a short body line to the full line width.
 * JustifyLine turns the line's missing GBK bytes into a total extra width, counts the gaps that
 * may take stretch with CountSpacingChars less the line's head, and divides the total into a share
 * n per gap and a remainder rem. SpreadFiller then places these shares character by character,
 * skipping the head, the last character and the marks from PrintMarks that take no stretch.
 */
#include "print/justify.h"

#include "core/gbk.h"

#include <cmath>

namespace bilu {

int roundEven(double x)
{
    return int(std::nearbyint(x));   // the default rounding mode rounds halves to even
}

Indent indentOfName(const QString &name)
{
    if (name == u"无")
        return Indent::None;
    if (name == u"首行缩进")
        return Indent::FirstLine;
    // Any other name, empty text included, gives a hanging indent.
    return Indent::Hanging;
}

bool beginsWithPrefix(QStringView text)
{
    return text.startsWith(u"问：") || text.startsWith(u"答：") || text.startsWith(u"问:") || text.startsWith(u"答:");
}

int CountSpacingChars(const QString &text, const PrintMarks &marks)
{
    const GbkText t(text);
    int n = 0;
    for (int i = 0; i < t.charCount(); ++i) {
        const char32_t c = t.charCode(i);
        // Single-byte characters always count, even when they appear in the mark sets.
        if (t.charBytes(i) == 1 || (!marks.noStretch.contains(c) && !marks.openBrackets.contains(c)))
            ++n;
    }
    return n;
}

QList<int> SpreadFiller(const QString &line, int n, int rem, Indent indent, const PrintMarks &marks)
{
    const GbkText t(line);
    const int count = t.charCount();
    QList<int> fillers(count, 0);
    if (count == 0)
        return fillers;
    const int group = n > 0 ? n : 0;
    // k is the first character that takes fillers: 2 after a question or answer prefix, 4 after
    // the indent spaces, otherwise 1, so the first character's gap never stretches.
    int k = 1;
    if (beginsWithPrefix(line))
        k = 2;
    else if (indent != Indent::None && line.startsWith(QStringLiteral("    ")))
        k = 4;
    const auto noGroupAfter = [&](char32_t c) { return marks.noStretch.contains(c) || marks.openBrackets.contains(c); };
    const char32_t lastCode = t.charCode(count - 1);
    const bool lastIsMark = marks.closing.contains(lastCode) || noGroupAfter(lastCode);
    // rem falls at every position from k on, so the extra one goes to the first rem positions
    // after the head even where the group is skipped; the last character never gets a filler.
    for (int i = k; i < count; ++i) {
        if (i < count - 1) {
            const bool beforeFinalMark = i == count - 2 && lastIsMark;
            if (!noGroupAfter(t.charCode(i)) && !beforeFinalMark)
                fillers[i] += group;
            if (rem > 0)
                fillers[i] += 1;
        }
        --rem;
    }
    return fillers;
}

QList<int> JustifyLine(const QString &line, LineVariant variant, const JustifyInput &in)
{
    const int h = in.charHeight;
    // With W 56 and a 50-byte line, missing is 6, so q 3 and r 0; for a Standard line with h 21,
    // perChar is 21 + 10 = 31 and perHalf 16 + 1 = 17, giving total 93; a line longer than W gives
    // a negative total and no fillers.
    const int missing = in.lineBytes - Gbk::byteLength(line);
    const int q = missing / 2;
    const int r = missing % 2;
    const int perChar = variant == LineVariant::Standard ? h + roundEven(h / 2.0) : h + 11;
    const int perHalf = roundEven(perChar / 2.0) + 1;
    const int total = q * perChar + r * perHalf;

    int e = CountSpacingChars(line, *in.marks);
    const bool hanging = in.indent == Indent::Hanging;
    if (beginsWithPrefix(line)) {
        if (hanging)
            e -= variant == LineVariant::Standard ? 1 : 4;
    } else {
        e -= (hanging && line.startsWith(QStringLiteral("    "))) ? 4 : 1;
    }
    const int g = e - 1;
    // No gap to stretch (a line of marks only): the line stays as it is.
    if (total <= 0 || g <= 0)
        return {};
    // With total 93 and g 30, n is 3 and rem 3; when total is at most g, no group is given and the
    // whole total is spread one each, e.g. total 20 gives rem 20.
    const int n = total > g ? total / g : 0;
    const int rem = total > g ? total % g : total;
    if (n == 0 && rem == 0)
        return {};
    return SpreadFiller(line, n, rem, in.indent, *in.marks);
}

} // namespace bilu
