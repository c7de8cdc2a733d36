#pragma once

#include "core/error.h"

#include <QString>

#include <functional>
#include <optional>

namespace bilu {

// The seeded, byte-chained scrambler of settings values, legacy passwords and record
// content. It works on the text's GB18030 bytes (the GBK bytes of every GBK character)
// and writes upper-case hexadecimal text, the seed first.
QString EncryptString(const QString &plain, const QString &key);

// Reverses EncryptString; either case of hexadecimal digits is read. Raises
// CipherFormatError ("'$xx' is not a valid integer value") for a pair that is not
// hexadecimal or a text of only the seed. A wrong key is not detected.
QString DecryptString(const QString &cipherText, const QString &key);

// EncryptString for a text the officer wrote (record content, CR LF line breaks), followed by
// one more hexadecimal digit: a check of key and text that marks the content as enciphered
// here. Every installation's decipherment ignores a lone last digit, so others read the
// content as before. A text that would not read back whole under DecryptText's full check is
// left in the plain EncryptString form.
QString EncipherText(const QString &plain, const QString &key);

// Raises CipherFormatError unless the text can be cipher text at all: hexadecimal digits only,
// a lone last digit included, and no fewer than four (the seed and one byte). Stored content
// that fails is damaged: no key deciphers it.
void CheckCipherText(const QString &cipherText);

// DecryptString for a text the officer wrote: the plain text when the deciphered bytes are
// GB18030 text whose every CR and LF form a CR LF pair, none otherwise. The cipher carries no
// check value of its own, so this is how a wrong key shows: it turns some bytes into others,
// which rarely leaves such text.
// - Content marked by EncipherText must also match its check digit and hold no control
//   character but tab, CR and LF (the editors enciphered none).
// - Any other content (enciphered elsewhere or before the mark) gives back every character
//   enciphering can have taken in, control characters and a zero included (the chain gives a
//   zero byte back as 0xFF): a key off by a character is accepted far more often there.
// Raises CipherFormatError for a text that CheckCipherText refuses.
std::optional<QString> DecryptText(const QString &cipherText, const QString &key);

class CipherFormatError : public Error
{
public:
    using Error::Error;
};

// The key for an empty key argument ("mubova" unless [Security] says otherwise).
QString defaultCipherKey();
// The fixed key of settings values and stored passwords ("parvimexdun" by default).
QString fixedCipherKey();
// Sets the two keys from the program settings (empty text keeps the built-in value).
void setCipherKeys(const QString &fixedKey, const QString &defaultKey);

// Where EncryptString takes its seed (0..255). Tests install a fixed source; an empty
// function restores the random one.
void setCipherSeedSource(std::function<int()> source);

} // namespace bilu
