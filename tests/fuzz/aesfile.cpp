// The enciphered file reader on any bytes and stored length, from a file and from memory,
// and its round trip.
#include "fuzz_support.h"

#include "core/aescipher.h"
#include "core/error.h"
#include "core/textfile.h"

#include <QDir>
#include <QFile>

using namespace bilu;

int FuzzInitialize()
{
    return 0;
}

int FuzzOne(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = fuzz::split(data, size, 2);
    const QByteArray &bytes = parts[0];
    const QString password = QString::fromUtf8(parts[1]);
    const int keySize = bytes.isEmpty() ? 0 : uchar(bytes.back()) % 4;   // 3: no such size

    std::optional<QByteArray> inMemory;
    try {
        inMemory = DecryptBytesAES(bytes, password, keySize);
    } catch (const Error &) {
    }

    const QString folder = fuzz::privateFolder() + QStringLiteral("/aes");
    QDir().mkpath(folder);
    const QString source = folder + QStringLiteral("/in.BL");
    const QString target = folder + QStringLiteral("/out.xml");
    WriteWholeFile(source, bytes);
    QFile::remove(target);
    bool decipheredFile = false;
    try {
        DecryptFileAES(source, target, password, keySize);
        decipheredFile = true;
    } catch (const Error &) {
    }
    // Both readers take the same bytes, and a refused file leaves no output.
    FUZZ_CHECK(decipheredFile == inMemory.has_value(), source);
    if (decipheredFile) {
        QFile out(target);
        FUZZ_CHECK(out.open(QIODevice::ReadOnly) && out.readAll() == *inMemory, target);
    } else {
        FUZZ_CHECK(!QFile::exists(target), target);
    }
    FUZZ_CHECK(QDir(folder).entryList(QDir::Files | QDir::Hidden).size() == (decipheredFile ? 2 : 1), folder);
    QFile::remove(source);
    QFile::remove(target);

    if (keySize < 3) {
        const QByteArray enciphered = EncryptBytesAES(bytes, password, keySize);
        FUZZ_CHECK(DecryptBytesAES(enciphered, password, keySize) == bytes, password);
    }
    return 0;
}
