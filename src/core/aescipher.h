#pragma once

#include "core/error.h"

#include <QByteArray>
#include <QString>

class QIODevice;

namespace bilu {

// AES (FIPS-197) in ECB mode and the enciphered file of the record exchange files: the
// plain length as an 8-byte little-endian integer, then the plain bytes enciphered block
// by block, the last block filled up with zero bytes. No salt, IV or integrity check:
// peers read exactly this layout.
//
// Key sizes: 0 = AES-128, 1 = AES-192, 2 = AES-256. The key is the password's GBK bytes
// in a zero-filled buffer of 16, 24 or 32 bytes, cut at the buffer's end.

// The cipher's own errors: "Invalid buffer size for decryption" for enciphered data that
// is not whole blocks, a stored length longer than the data, an unknown key size.
class EAESError : public Error
{
public:
    using Error::Error;
};

QByteArray AesKeyFromPassword(const QString &password, int keySize);

// Enciphers count bytes of the source from its current position into the target; a
// count of 0 means the whole source from its start, a larger count stops at its end.
// The last partial block is filled up with zero bytes. Raises StreamError on a short
// read or write.
void AesEcbEncipherStream(QIODevice &source, qint64 count, const QByteArray &key, QIODevice &target);
// The reverse; count (after the same rule) must be whole blocks, else EAESError before
// anything is read.
void AesEcbDecipherStream(QIODevice &source, qint64 count, const QByteArray &key, QIODevice &target);

// Writes targetFile as the enciphered file of sourceFile, replacing a file of that name.
// Raises FileOpenError, FileCreateError, StreamError or EAESError; on failure the target
// is left as it was (the output goes to a private temporary file renamed at the end).
void EncryptFileAES(const QString &sourceFile, const QString &targetFile, const QString &password,
                    int keySize = 0);
// Writes targetFile as the plain file of the enciphered sourceFile. A source under 8
// bytes raises StreamError "Stream read error"; one whose data is not whole blocks, or
// whose stored length is longer than the data, raises EAESError. A wrong password is not
// detected: the output is other bytes of the stored length.
void DecryptFileAES(const QString &sourceFile, const QString &targetFile, const QString &password,
                    int keySize = 0);

// The same layout in memory, for callers that must not leave a plain copy on disk.
QByteArray EncryptBytesAES(const QByteArray &plain, const QString &password, int keySize = 0);
QByteArray DecryptBytesAES(const QByteArray &enciphered, const QString &password, int keySize = 0);

// The password of the record exchange files ("tovkal" unless [Security] says otherwise).
QString defaultExchangePassword();
// Sets it from the program settings (empty text keeps the built-in value).
void setExchangePassword(const QString &password);

} // namespace bilu
