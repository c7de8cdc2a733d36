// The string cipher on any cipher text and key, and its round trips on any text.
#include "fuzz_support.h"

#include "core/gbk.h"
#include "core/stringcipher.h"

using namespace bilu;

int FuzzInitialize()
{
    setCipherSeedSource([] { return 0x5A; });
    return 0;
}

int FuzzOne(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = fuzz::split(data, size, 2);
    const QString text = QString::fromUtf8(parts[0]);
    const QString key = QString::fromUtf8(parts[1]);

    // Deciphering: a text or a clear refusal.
    try {
        DecryptString(text, key);
    } catch (const CipherFormatError &) {
    }
    try {
        DecryptText(text, key);
    } catch (const CipherFormatError &) {
    }

    // Enciphering and back.
    const QString cipher = EncryptString(text, key);
    FUZZ_CHECK(cipher.size() % 2 == 0 && (text.isEmpty() || cipher.size() >= 4), cipher);
    const QString plain = DecryptString(cipher, key);
    if (!text.contains(QChar(0)) && Gbk::decode(Gbk::encode(text)) == text)
        FUZZ_CHECK(plain == text, cipher);
    DecryptString(cipher.toLower(), key);

    // Record content as the editors encipher it: other installations read it as the plain
    // form; marked, it reads back whole here.
    const QString marked = EncipherText(text, key);
    FUZZ_CHECK(DecryptString(marked, key) == plain, marked);
    // What the cipher writes is never taken for damaged (CheckCipherText would raise).
    if (!text.isEmpty()) {
        CheckCipherText(cipher);
        CheckCipherText(marked);
    }
    if (marked.size() % 2 == 1)
        FUZZ_CHECK(DecryptText(marked, key) == text, marked);
    return 0;
}
