/*
 * Indexes a text by GBK byte positions so that print layouts can cut lines by byte count without
 * splitting a character. The constructor walks the UTF-16 text once, pairs surrogates into one
 * code point, asks Gbk::charLength for each character's byte count and records its offset, length
 * and first byte. A byte-to-character table then answers charAt directly, and the boundary and cut
 * helpers are built on charAt and charEndingAt. MarkSet keeps its code points sorted and unique
 * for binary search.
 */
#include "print/gbktext.h"

#include "core/gbk.h"

namespace bilu {

GbkText::GbkText(const QString &text) : m_text(text)
{
    m_chars.reserve(size_t(text.size()));
    // Bytes count from 1, so after the loop byte is one past the last byte: "a中" puts 'a' at byte
    // 1 and 中 at bytes 2 and 3, giving m_byteCount 3.
    int byte = 1;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        int length = 1;
        char32_t code = c.unicode();
        // A high surrogate without a following low surrogate stays a one-unit character of its
        // own.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            length = 2;
            code = QChar::surrogateToUcs4(c, text[i + 1]);
        }
        const int bytes = Gbk::charLength(code);
        m_chars.push_back({int(i), length, byte, bytes, code});
        // Each byte of a character points back to it, so charAt of a trail byte finds the same
        // character as its lead byte.
        for (int b = 0; b < bytes; ++b)
            m_byteToChar.push_back(int(m_chars.size()) - 1);
        byte += bytes;
        i += length;
    }
    m_byteCount = byte - 1;
}

QStringView GbkText::charText(int index) const
{
    const Char &c = m_chars[size_t(index)];
    return QStringView(m_text).mid(c.offset, c.length);
}

GbkText::ByteKind GbkText::kind(int k) const
{
    const int index = charAt(k);
    if (index < 0 || m_chars[size_t(index)].bytes == 1)
        return ByteKind::Single;
    return k == m_chars[size_t(index)].firstByte ? ByteKind::Lead : ByteKind::Trail;
}

int GbkText::charAt(int k) const
{
    if (k < 1 || k > m_byteCount)
        return -1;
    return m_byteToChar[size_t(k - 1)];
}

int GbkText::charEndingAt(int k) const
{
    const int index = charAt(k);
    if (index < 0 || charLastByte(index) != k)
        return -1;
    return index;
}

bool GbkText::isBoundary(int k) const
{
    // Outside 1 to end-1 only the two ends count, so a negative or past-the-end position is never
    // a boundary.
    if (k <= 0 || k >= m_byteCount)
        return k == 0 || k == m_byteCount;
    return charEndingAt(k) >= 0;
}

QString GbkText::leftBytes(int k) const
{
    if (k <= 0)
        return {};
    if (k >= m_byteCount)
        return m_text;
    // Byte k + 1 starts the character after the cut, and that character's UTF-16 offset is where
    // the left part ends.
    const Char &next = m_chars[size_t(charAt(k + 1))];
    return m_text.left(next.offset);
}

QString GbkText::afterBytes(int k) const
{
    if (k <= 0)
        return m_text;
    if (k >= m_byteCount)
        return {};
    return m_text.mid(m_chars[size_t(charAt(k + 1))].offset);
}

QString GbkText::prefixBytes(int k) const
{
    // Steps back to the nearest boundary: for "a中" and k = 2, byte 2 is the lead of 中, so the
    // prefix is "a".
    while (k > 0 && !isBoundary(k))
        --k;
    return leftBytes(k);
}

MarkSet::MarkSet(QStringView chars)
{
    for (char32_t code : chars.toUcs4())
        m_codes.push_back(code);
    // The header's contains relies on binary_search, which needs the codes sorted; duplicates from
    // the text are dropped.
    std::sort(m_codes.begin(), m_codes.end());
    m_codes.erase(std::unique(m_codes.begin(), m_codes.end()), m_codes.end());
}

bool MarkSet::contains(QStringView character) const
{
    const QList<uint> codes = character.toUcs4();
    // Only a text of exactly one code point can be a member; an empty text or two characters never
    // is.
    return codes.size() == 1 && contains(char32_t(codes.first()));
}

QList<QString> SplitChars(const QString &text)
{
    QList<QString> chars;
    const GbkText t(text);
    chars.reserve(t.charCount());
    for (int i = 0; i < t.charCount(); ++i)
        chars.append(t.charText(i).toString());
    return chars;
}

} // namespace bilu
