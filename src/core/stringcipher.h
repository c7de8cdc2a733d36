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

// DecryptString for a text the officer wrote (record content, enciphered with CR LF line
// breaks): the plain text when the deciphered bytes are GB18030 text whose every CR and LF
// form a CR LF pair, none otherwise. Every character that enciphering such a text can have
// taken in comes back, control characters and a zero included (the chain gives a zero byte
// back as 0xFF). The cipher carries no check value, so this is how a wrong key shows: it
// turns some bytes into others, which rarely leaves valid GB18030 with intact line breaks.
// Raises CipherFormatError as DecryptString does.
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
