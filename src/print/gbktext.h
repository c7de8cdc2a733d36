#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <vector>

// Record text as the print layouts see it: GBK bytes. A character is one byte (ASCII) or
// two; a character that GBK cannot encode counts as two bytes like any other Chinese
// character and keeps its own text for drawing. Positions are byte positions from 1.
namespace bilu {

class GbkText
{
public:
    enum class ByteKind { Single, Lead, Trail };

    GbkText() = default;
    explicit GbkText(const QString &text);

    const QString &text() const { return m_text; }
    int byteCount() const { return m_byteCount; }
    int charCount() const { return int(m_chars.size()); }
    bool isEmpty() const { return m_chars.empty(); }

    QStringView charText(int index) const;
    char32_t charCode(int index) const { return m_chars[index].code; }
    int charBytes(int index) const { return m_chars[index].bytes; }
    int charFirstByte(int index) const { return m_chars[index].firstByte; }
    int charLastByte(int index) const { return m_chars[index].firstByte + m_chars[index].bytes - 1; }

    // Kind of byte k; Single outside the text.
    ByteKind kind(int k) const;
    // Index of the character holding byte k, -1 outside the text.
    int charAt(int k) const;
    // Index of the character whose last byte is k, -1 when k is a lead byte or outside.
    int charEndingAt(int k) const;
    // True when a cut after byte k keeps every character whole (0 and the end included).
    bool isBoundary(int k) const;

    // The text of bytes 1..k and of bytes k+1..end; k must be a boundary.
    QString leftBytes(int k) const;
    QString afterBytes(int k) const;
    // The longest whole-character prefix of at most k bytes.
    QString prefixBytes(int k) const;

private:
    struct Char
    {
        int offset;     // in m_text
        int length;     // UTF-16 units
        int firstByte;  // from 1
        int bytes;
        char32_t code;
    };
    QString m_text;
    std::vector<Char> m_chars;
    std::vector<int> m_byteToChar;   // byte k at [k - 1]
    int m_byteCount = 0;
};

// A set of characters given as a text, one character each; membership is by whole
// character, never by a byte pair straddling two characters.
class MarkSet
{
public:
    MarkSet() = default;
    explicit MarkSet(QStringView chars);
    bool contains(char32_t code) const { return std::binary_search(m_codes.begin(), m_codes.end(), code); }
    bool contains(QStringView character) const;

private:
    std::vector<char32_t> m_codes;
};

// The characters of a text in order (one or two bytes each).
QList<QString> SplitChars(const QString &text);

} // namespace bilu
