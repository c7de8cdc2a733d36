#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The one place where Bilu turns text into the bytes of the Chinese ANSI code page
// (GBK, code page 936) and back. Inside the program text is QString; byte semantics
// apply only at the boundaries that need them: INI files, byte limits, the string cipher.
namespace bilu::Gbk {

// GBK bytes of the text. A character that GBK cannot hold is written as its
// GB18030 four-byte sequence, so nothing is lost; GB18030 is a superset of GBK and
// equals it on every GBK character.
QByteArray encode(QStringView text);

// Text of GBK (or GB18030) bytes. A byte sequence that is not valid decodes as U+FFFD.
QString decode(QByteArrayView bytes);

// Text of GB18030 bytes; none when a sequence is not valid.
std::optional<QString> decodeStrict(QByteArrayView bytes);

// True when GBK readers read encode()'s bytes of the text as the text: every character has
// a GBK encoding (one or two bytes) and encode() writes it.
bool canEncode(QStringView text);

// Bytes a character takes in the counting rules of field limits and line breaking:
// 1 for ASCII, 2 for every other character, including one that GBK cannot hold
// (a surrogate pair counts once).
inline int charLength(char32_t ucs) { return ucs < 0x80 ? 1 : 2; }

// Sum of charLength over the text's characters.
int byteLength(QStringView text);

// Longest prefix of the text whose byteLength does not exceed maxBytes; never
// splits a character or a surrogate pair.
QStringView truncateToBytes(QStringView text, int maxBytes);

} // namespace bilu::Gbk
