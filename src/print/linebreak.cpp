/*
 * Chooses how many bytes of a paragraph's rest go on the next line, by two rule sets. Breaker
 * walks backward from the width w over single, lead and trail bytes, and treats characters as
 * opening marks, closing marks or neither. PictureBreaker instead looks ahead at the classes of up
 * to four characters past w. Every proposal passes through GuardBreak, so a nonempty rest always
 * gives at least one whole character.
 */
#include "print/linebreak.h"

namespace bilu {
namespace {

using Kind = GbkText::ByteKind;

class Breaker
{
public:
    Breaker(const GbkText &r, const PrintMarks &marks) : r(r), m(marks) {}

    bool inO(int ci) const { return ci >= 0 && m.opening.contains(r.charCode(ci)); }
    bool inC(int ci) const { return ci >= 0 && m.closing.contains(r.charCode(ci)); }
    bool neither(int ci) const { return ci >= 0 && !inO(ci) && !inC(ci); }
    bool single(int ci) const { return ci >= 0 && r.charBytes(ci) == 1; }
    Kind kind(int k) const { return r.kind(k); }
    int at(int k) const { return r.charAt(k); }
    int endingAt(int k) const { return r.charEndingAt(k); }
    bool plain(int k) const { return at(k) >= 0 && kind(k) == Kind::Single && neither(at(k)); }

    void stepBack(int &k) const { k -= kind(k) == Kind::Trail ? 2 : 1; }

    template <typename Cond>
    void boundedWalk(int &b, Cond cond) const
    {
        // Steps back one character at a time while cond holds, but stops once b is no larger than
        // the number of steps taken. This keeps the walk to about half of what is left: from b=5
        // over one-byte characters it stops at b=2 after three steps.
        int c = 0;
        if (b <= c)
            return;
        for (;;) {
            if (!cond(b))
                return;
            stepBack(b);
            ++c;
            if (b <= c)
                return;
        }
    }

    int wordRule(int w) const
    {
        // Moves a single-byte word that crosses the width down whole, walking b back over plain
        // bytes. If the run reaches half of what is left (b <= n), it is split there instead. For
        // example, w=10 with bytes 7..10 plain and byte 6 two-byte gives 6, while ten plain bytes
        // give 5.
        int b = w;
        int n = 0;
        while (b > 0) {
            if (plain(b)) {
                --b;
                ++n;
                if (b <= n)
                    break;
            } else {
                if (inO(at(b))) {
                    stepBack(b);
                    boundedWalk(b, [this](int k) { return inO(at(k)); });
                }
                break;
            }
        }
        return b;
    }

    int closingRule(int w) const
    {
        int b = w;
        int n = 0;
        int mm = 0;
        bool walked = false;
        bool moved = false;
        if (b <= 0)
            return b;
        for (;;) {
            // A closing mark begins the next line in one of two ways: as the character at w after
            // a closing mark ending at w-1 (checked on the first pass only), or as the character
            // ending at w. The line then gives up its last character and any closing marks before
            // it, bounded by mm.
            const bool due = (!walked && inC(endingAt(w - 1)) && inC(at(w))
                              && (kind(w) == Kind::Single || kind(w) == Kind::Lead))
                             || inC(endingAt(w));
            if (due) {
                stepBack(b);
                if (b > mm) {
                    do {
                        if (inC(endingAt(b)))
                            stepBack(b);
                        else
                            mm = b;
                        ++mm;
                    } while (b > mm);
                }
                walked = true;
            }
            if (plain(b - 1) || plain(b)) {
                --b;
                moved = true;
                ++n;
                if (b > n)
                    continue;
                break;
            }
            if (inO(endingAt(b - 1)) || inO(endingAt(b))) {
                stepBack(b);
                boundedWalk(b, [this](int k) { return inO(endingAt(k - 1)) || inO(endingAt(k)); });
                break;
            }
            if (moved)
                break;
            // Nothing moved and an ordinary two-byte character stands before the mark, so it goes
            // down with the mark. From a lead byte, that is the lead plus the two bytes before it.
            if ((kind(b - 1) == Kind::Trail && neither(endingAt(b - 1)))
                || (kind(b) == Kind::Trail && neither(endingAt(b)))) {
                b -= kind(b) == Kind::Lead ? 3 : 2;
                break;
            }
            break;
        }
        return b;
    }

    int select(int w) const
    {
        // When byte w is a lead, x crosses the width and itself would begin the next line;
        // otherwise the character y after it would.
        const int x = at(w);
        const bool straddles = kind(w) == Kind::Lead;
        const int y = straddles ? -1 : at(w + 1);
        const int nextStart = straddles ? x : y;

        // The break stays at w, or just before a crossing character after dropping opening marks
        // at the line's end, when the line may end there and the next line begins with a
        // non-closing two-byte character or a single-byte opening mark. Otherwise an opening mark
        // or plain word at the break goes to wordRule, and a leading closing mark goes to
        // closingRule.
        const bool lineMayEnd = !inO(x) || (kind(w - 1) == Kind::Trail && !inO(endingAt(w - 1)));
        const bool nextMayBegin = (straddles && (inO(x) || neither(x))) || (single(y) && inO(y))
                                  || (y >= 0 && !single(y) && (inO(y) || neither(y)));
        if (lineMayEnd && nextMayBegin) {
            int b = straddles ? w - 1 : w;
            boundedWalk(b, [this](int k) { return inO(at(k)); });
            return b;
        }
        if ((inO(x) && !inC(nextStart)) || (plain(w) && plain(w + 1)))
            return wordRule(w);
        if (inC(nextStart))
            return closingRule(w);
        return w;
    }

private:
    const GbkText &r;
    const PrintMarks &m;
};

} // namespace

int GuardBreak(const GbkText &r, int w, int proposed)
{
    // Cuts back to a character boundary. When that leaves 0, the width is tried the same way, and
    // last the first character's own length is used: a two-byte first character with w=1 gives 2.
    int b = std::min(proposed, r.byteCount());
    while (b > 0 && !r.isBoundary(b))
        --b;
    if (b > 0)
        return b;
    b = std::min(w, r.byteCount());
    while (b > 0 && !r.isBoundary(b))
        --b;
    return b > 0 ? b : (r.isEmpty() ? 0 : r.charBytes(0));
}

int BreakSelection(const GbkText &r, int w, const PrintMarks &marks)
{
    if (w < 1)
        return GuardBreak(r, w, 0);
    return GuardBreak(r, w, Breaker(r, marks).select(w));
}

namespace {

enum class Cls { H, Hc, A, Ac };

class PictureBreaker
{
public:
    PictureBreaker(const GbkText &r, const MarkSet &closing) : r(r), closing(closing) {}

    // Characters fall into four classes: two-byte (H) or single-byte (A), each with a c suffix
    // when it is a closing mark.
    Cls cls(int ci) const
    {
        if (ci < 0 || ci >= r.charCount())
            return Cls::A;   // past the end counts as a single-byte character
        const bool c = closing.contains(r.charCode(ci));
        if (r.charBytes(ci) == 2)
            return c ? Cls::Hc : Cls::H;
        return c ? Cls::Ac : Cls::A;
    }
    int end(int ci) const { return r.charLastByte(ci); }

    // Bytes before the run of single-byte characters that ends with character `last`.
    int beforeRunEndingWith(int last) const
    {
        int first = last;
        while (first - 1 >= 0 && r.charBytes(first - 1) == 1)
            --first;
        return r.charFirstByte(first) - 1;
    }

    int select(int w) const
    {
        const int a = r.charAt(w);
        const Cls c1 = cls(a + 1), c2 = cls(a + 2), c3 = cls(a + 3), c4 = cls(a + 4);
        const auto is = [](Cls c, std::initializer_list<Cls> set) {
            return std::find(set.begin(), set.end(), c) != set.end();
        };
        using enum Cls;
        switch (r.kind(w)) {
        case GbkText::ByteKind::Single: {
            const int beforeRun = beforeRunEndingWith(a);
            // After a single-byte character ending at w, a following two-byte ordinary character
            // allows the break at w. Otherwise a character followed by one may hang in the line,
            // or the whole single-byte run ending at a moves down.
            if (c1 == H)
                return w;
            if (c2 == H)
                return end(a + 1);
            if (c2 == Ac)
                return c3 == H ? end(a + 2) : beforeRun;
            return beforeRun;
        }
        case GbkText::ByteKind::Trail: {
            const int beforeA = w - 2;
            if (is(c1, {H, A}))
                return w;
            if (c1 == Hc) {
                if (is(c2, {H, A}))
                    return end(a + 1);
                if (c2 == Hc) {
                    if (c3 == H)
                        return end(a + 2);
                    // Up to three closing marks may hang. Hc, Hc, then Ac followed by H ends the
                    // line at end(a+3), five bytes past w; otherwise character a goes down with
                    // them.
                    if (c3 == Ac)
                        return c4 == H ? end(a + 3) : beforeA;
                    return beforeA;
                }
                return is(c3, {H, A}) ? end(a + 2) : beforeA;   // c2 is Ac
            }
            // c1 is Ac
            if (c2 == H)
                return end(a + 1);
            if (c2 == Ac)
                return is(c3, {H, A}) ? end(a + 2) : beforeA;
            return beforeA;
        }
        case GbkText::ByteKind::Lead:
            break;
        }
        // The character at w crosses the width.
        if (!closing.contains(r.charCode(a))) {
            if (is(c1, {H, A}))
                return w + 1;
            if (c1 == Hc)
                return w - 1;
            return c2 == H ? end(a + 1) : w - 1;   // c1 is Ac
        }
        // A closing mark crosses the width: when no single-byte run stands before it, the
        // character before it goes down with it, so the mark does not begin a line.
        int beforeRun = w - 1;
        if (a > 0)
            beforeRun = r.charBytes(a - 1) == 1 ? beforeRunEndingWith(a - 1) : r.charFirstByte(a - 1) - 1;
        if (is(c1, {H, A}))
            return w + 1;
        if (c1 == Hc) {
            if (is(c2, {H, A}))
                return end(a + 1);
            if (c2 == Hc)
                return beforeRun;
            return c3 == H ? end(a + 2) : beforeRun;   // c2 is Ac
        }
        return is(c2, {H, Ac}) ? end(a + 1) : beforeRun;   // c1 is Ac
    }

private:
    const GbkText &r;
    const MarkSet &closing;
};

} // namespace

int PictureBreak(const GbkText &r, int w, const MarkSet &closing)
{
    if (w < 1)
        return GuardBreak(r, w, 0);
    return GuardBreak(r, w, PictureBreaker(r, closing).select(w));
}

} // namespace bilu
