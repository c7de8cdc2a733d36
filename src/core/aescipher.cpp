#include "core/aescipher.h"

#include "core/fileerror.h"
#include "core/gbk.h"
#include "core/privatefile.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace bilu {
namespace {

const QString builtInExchangePassword = QStringLiteral("tovkal");
QString g_exchangePassword = builtInExchangePassword;

constexpr qint64 BlockSize = 16;
constexpr qint64 HeaderSize = 8;
// Reads and writes of whole pages in large blocks: in the file's layout, every one starts
// on a page boundary of its file, and the buffer stays in the processor's cache from the
// read through the cipher to the write.
constexpr qint64 ChunkSize = 256 << 10;

qint64 wholeBlocks(qint64 length)
{
    return (length + BlockSize - 1) / BlockSize * BlockSize;
}

class EcbCipher
{
public:
    EcbCipher(const QByteArray &key, bool encipher) : m_ctx(EVP_CIPHER_CTX_new())
    {
        const EVP_CIPHER *cipher = nullptr;
        switch (key.size()) {
        case 16: cipher = EVP_aes_128_ecb(); break;
        case 24: cipher = EVP_aes_192_ecb(); break;
        case 32: cipher = EVP_aes_256_ecb(); break;
        default: throw EAESError(QStringLiteral("Invalid key size"));
        }
        if (!m_ctx
            || EVP_CipherInit_ex(m_ctx.get(), cipher, nullptr,
                                 reinterpret_cast<const unsigned char *>(key.constData()), nullptr,
                                 encipher ? 1 : 0) != 1
            || EVP_CIPHER_CTX_set_padding(m_ctx.get(), 0) != 1)
            throw EAESError(QStringLiteral("AES initialisation failed"));
    }

    // Transforms whole blocks in place.
    void run(char *data, qint64 length)
    {
        auto *bytes = reinterpret_cast<unsigned char *>(data);
        int written = 0;
        if (EVP_CipherUpdate(m_ctx.get(), bytes, &written, bytes, int(length)) != 1 || written != length)
            throw EAESError(QStringLiteral("AES operation failed"));
    }

private:
    struct Free
    {
        void operator()(EVP_CIPHER_CTX *ctx) const { EVP_CIPHER_CTX_free(ctx); }
    };
    std::unique_ptr<EVP_CIPHER_CTX, Free> m_ctx;
};

qint64 bytesLeft(QIODevice &device)
{
    return device.isSequential() ? device.bytesAvailable() : device.size() - device.pos();
}

// The count rule of the stream routines: 0 is the whole source from its start,
// anything else is cut at the source's end.
qint64 effectiveCount(QIODevice &source, qint64 count)
{
    if (count == 0) {
        if (!source.isSequential())
            source.seek(0);
        return bytesLeft(source);
    }
    return std::max<qint64>(0, std::min(count, bytesLeft(source)));
}

void readFully(QIODevice &source, char *data, qint64 length)
{
    while (length > 0) {
        const qint64 n = source.read(data, length);
        if (n <= 0)
            throw StreamError::read();
        data += n;
        length -= n;
    }
}

void writeFully(QIODevice &target, const char *data, qint64 length)
{
    if (target.write(data, length) != length)
        throw StreamError::write();
}

// A buffer of a chunk (no larger than count needs) and `extra` bytes more.
std::unique_ptr<char[]> chunkBuffer(qint64 count, qint64 extra = 0)
{
    return std::make_unique_for_overwrite<char[]>(size_t(std::min(ChunkSize, wholeBlocks(count)) + extra));
}

void encipherBlocks(QIODevice &source, qint64 count, const QByteArray &key, QIODevice &target)
{
    if (count <= 0)
        return;
    EcbCipher cipher(key, true);
    auto buffer = chunkBuffer(count);
    while (count > 0) {
        const qint64 n = std::min(count, ChunkSize);
        readFully(source, buffer.get(), n);
        const qint64 padded = wholeBlocks(n);
        std::fill(buffer.get() + n, buffer.get() + padded, '\0');
        cipher.run(buffer.get(), padded);
        writeFully(target, buffer.get(), padded);
        count -= n;
    }
}

// Deciphers count bytes (whole blocks) and writes no more than keep of them, which
// drops the zero filling of an enciphered file's last block.
void decipherBlocks(QIODevice &source, qint64 count, const QByteArray &key, QIODevice &target, qint64 keep)
{
    if (count % BlockSize != 0)
        throw EAESError(QStringLiteral("Invalid buffer size for decryption"));
    if (count <= 0)
        return;
    EcbCipher cipher(key, false);
    auto buffer = chunkBuffer(count);
    while (count > 0) {
        const qint64 n = std::min(count, ChunkSize);
        readFully(source, buffer.get(), n);
        cipher.run(buffer.get(), n);
        const qint64 out = std::min(n, keep);
        writeFully(target, buffer.get(), out);
        keep -= out;
        count -= n;
    }
}

// The header puts the file's blocks HeaderSize bytes after the plain file's. So that both
// files are read and written a whole chunk at a chunk's start, the enciphered chunk
// written is the HeaderSize bytes left over from the one before (the header at first) and
// all but the last HeaderSize bytes of the chunk just enciphered.
void encipherLayout(QIODevice &source, const QByteArray &key, QIODevice &target)
{
    const qint64 length = effectiveCount(source, 0);
    auto buffer = chunkBuffer(length, HeaderSize);
    char *const data = buffer.get() + HeaderSize;
    qToLittleEndian<quint64>(quint64(length), buffer.get());
    if (length == 0) {
        writeFully(target, buffer.get(), HeaderSize);
        return;
    }
    EcbCipher cipher(key, true);
    for (qint64 left = length; left > 0;) {
        const qint64 n = std::min(left, ChunkSize);
        readFully(source, data, n);
        const qint64 padded = wholeBlocks(n);
        std::fill(data + n, data + padded, '\0');
        cipher.run(data, padded);
        left -= n;
        if (left == 0) {
            writeFully(target, buffer.get(), HeaderSize + padded);
        } else {
            writeFully(target, buffer.get(), padded);
            std::copy(data + padded - HeaderSize, data + padded, buffer.get());
        }
    }
}

// Checks the header (the first HeaderSize bytes of `first`) against the whole source's
// size and returns the stored plain length.
qint64 checkLayoutHeader(const char *first, qint64 available, qint64 sourceSize)
{
    if (available < HeaderSize)
        throw StreamError::read();
    const quint64 stored = qFromLittleEndian<quint64>(first);
    const qint64 data = sourceSize - HeaderSize;
    if (data % BlockSize != 0)
        throw EAESError(QStringLiteral("Invalid buffer size for decryption"));
    if (stored > quint64(data))
        throw EAESError(QStringLiteral("Stored length exceeds the enciphered data"));
    return qint64(stored);
}

// The reverse of encipherLayout, reading the source from its start. A plain chunk ends
// with the first HeaderSize bytes of the next enciphered chunk: the chunks are read into
// two buffers in turn and those bytes copied over, so that each file is still read and
// written a whole chunk at a chunk's start. The target is made by `open` once the header
// has been checked; the bytes beyond the stored length are not written.
template<typename Open>
void decipherLayout(QIODevice &source, const QByteArray &key, Open open)
{
    if (!source.isSequential())
        source.seek(0);
    const qint64 size = bytesLeft(source);
    auto current = chunkBuffer(size, HeaderSize);
    auto next = chunkBuffer(size, HeaderSize);
    qint64 got = std::min(size, ChunkSize);
    readFully(source, current.get(), got);
    qint64 keep = checkLayoutHeader(current.get(), got, size);
    QIODevice &target = open();
    EcbCipher cipher(key, false);
    qint64 left = size - got;
    while (keep > 0) {
        const bool last = left == 0;
        qint64 blocks = got - HeaderSize;
        if (!last) {
            const qint64 n = std::min(left, ChunkSize);
            readFully(source, next.get(), n);
            std::copy(next.get(), next.get() + HeaderSize, current.get() + got);
            blocks += HeaderSize;
            left -= n;
            got = n;
        }
        cipher.run(current.get() + HeaderSize, blocks);
        const qint64 out = std::min(blocks, keep);
        writeFully(target, current.get() + HeaderSize, out);
        keep -= out;
        if (last)
            break;
        std::swap(current, next);
    }
}

void openSource(QFile &source)
{
    if (!source.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw FileOpenError(source.fileName(), source.errorString());
}

} // namespace

QByteArray AesKeyFromPassword(const QString &password, int keySize)
{
    if (keySize < 0 || keySize > 2)
        throw EAESError(QStringLiteral("Invalid key size"));
    QByteArray key = Gbk::encode(password).left(16 + 8 * keySize);
    key.append(16 + 8 * keySize - key.size(), '\0');
    return key;
}

void AesEcbEncipherStream(QIODevice &source, qint64 count, const QByteArray &key, QIODevice &target)
{
    encipherBlocks(source, effectiveCount(source, count), key, target);
}

void AesEcbDecipherStream(QIODevice &source, qint64 count, const QByteArray &key, QIODevice &target)
{
    count = effectiveCount(source, count);
    decipherBlocks(source, count, key, target, count);
}

void EncryptFileAES(const QString &sourceFile, const QString &targetFile, const QString &password, int keySize)
{
    const QByteArray key = AesKeyFromPassword(password, keySize);
    QFile source(sourceFile);
    openSource(source);
    PrivateSaveFile target(targetFile);
    encipherLayout(source, key, target.file());
    target.commit();
}

void DecryptFileAES(const QString &sourceFile, const QString &targetFile, const QString &password, int keySize)
{
    const QByteArray key = AesKeyFromPassword(password, keySize);
    QFile source(sourceFile);
    openSource(source);
    std::optional<PrivateSaveFile> target;
    decipherLayout(source, key, [&]() -> QIODevice & { return target.emplace(targetFile).file(); });
    target->commit();
}

QByteArray EncryptBytesAES(const QByteArray &plain, const QString &password, int keySize)
{
    const QByteArray key = AesKeyFromPassword(password, keySize);
    QByteArray in = plain;
    QBuffer source(&in);
    source.open(QIODevice::ReadOnly);
    QByteArray out;
    out.reserve(HeaderSize + (plain.size() + BlockSize - 1) / BlockSize * BlockSize);
    QBuffer target(&out);
    target.open(QIODevice::WriteOnly);
    encipherLayout(source, key, target);
    return out;
}

QByteArray DecryptBytesAES(const QByteArray &enciphered, const QString &password, int keySize)
{
    const QByteArray key = AesKeyFromPassword(password, keySize);
    QByteArray in = enciphered;
    QBuffer source(&in);
    source.open(QIODevice::ReadOnly);
    QByteArray out;
    QBuffer target(&out);
    decipherLayout(source, key, [&]() -> QIODevice & {
        out.reserve(qFromLittleEndian<quint64>(enciphered.constData()));
        target.open(QIODevice::WriteOnly);
        return target;
    });
    return out;
}

QString defaultExchangePassword()
{
    return g_exchangePassword;
}

void setExchangePassword(const QString &password)
{
    g_exchangePassword = password.isEmpty() ? builtInExchangePassword : password;
}

} // namespace bilu
