/*
 * Tests the AES helpers: a key made from the password's bytes, the ECB stream routines, and the
 * byte and file forms, whose layout is an 8-byte little-endian plain length followed by the plain
 * text enciphered in zero-filled 16-byte blocks. The AesFiles fixture writes and reads files in a
 * temporary folder and lists it, so tests can check that a failure leaves no file behind and that
 * a failed write keeps the old target. Known-answer vectors, stored digests and a stored exchange
 * file fix the exact bytes, and decryption is checked with a wrong password and with stored
 * lengths shorter than the data.
 */
#include "core/aescipher.h"
#include "core/fileerror.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace bilu;

namespace {

// A password whose GBK bytes are the given bytes (all below 0x80).
QString passwordOf(const QByteArray &bytes)
{
    // Bytes below 0x80 read as Latin-1 give one character each, and such characters encode to the
    // same single bytes in GBK, so the key sees exactly these bytes.
    return QString::fromLatin1(bytes);
}

// Bytes start, start + 1, and so on, cut to char; counting(3, 'a') is "abc".
QByteArray counting(int n, int start = 0)
{
    QByteArray bytes;
    for (int i = 0; i < n; ++i)
        bytes.append(char(start + i));
    return bytes;
}

// A xorshift generator with a fixed seed keeps the low byte of each state, so a given length
// always gives the same bytes, which the stored digests rely on; a shorter output is a prefix of a
// longer one.
QByteArray pseudoRandom(qint64 n)
{
    QByteArray bytes(n, '\0');
    quint32 x = 2463534242u;
    for (char &b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = char(x);
    }
    return bytes;
}

class AesFiles : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // ASSERT inside a void helper only ends this helper, not the calling test.
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray read(const QString &name) const
    {
        QFile f(path(name));
        // A file that cannot be opened reads as empty, so a missing output shows up as a wrong
        // value, not a crash.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QStringList entries() const
    {
        // Hidden entries are listed too and sorted by name, so a stray temporary file would show
        // in the comparison.
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST(AesCipher, ReproducesTheFips197Examples)
{
    const QByteArray plain = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    const struct { int keySize; const char *cipher; } cases[] = {
        {0, "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {1, "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {2, "8ea2b7ca516745bfeafc49904b496089"},
    };
    for (const auto &c : cases) {
        // keySize 0, 1 and 2 take 16, 24 and 32 counting bytes as the password, the key lengths of
        // AES-128, 192 and 256.
        const QString password = passwordOf(counting(16 + 8 * c.keySize));
        const QByteArray file = EncryptBytesAES(plain, password, c.keySize);
        // The header 10 00 … is the plain length 16, little-endian; the rest is the one enciphered
        // block.
        EXPECT_EQ(file.left(8), QByteArray::fromHex("1000000000000000")) << c.keySize;
        EXPECT_EQ(file.mid(8).toHex(), QByteArray(c.cipher)) << c.keySize;
        EXPECT_EQ(DecryptBytesAES(file, password, c.keySize), plain) << c.keySize;
    }
}

TEST(AesCipher, KeyIsThePasswordBytesZeroFilledAndCut)
{
    // The key is the password's GBK bytes, zero-filled or cut to 16, 24 or 32 bytes: 19 bytes give
    // 16 for size 0 and 19 plus 5 zeros for size 1.
    const struct { const char *password; int keySize; QByteArray key; } cases[] = {
        {"tovkal", 0, QByteArray("tovkal") + QByteArray(10, '\0')},
        {"tovkal", 2, QByteArray("tovkal") + QByteArray(26, '\0')},
        {"0123456789abcdefXYZ", 0, "0123456789abcdef"},
        {"0123456789abcdefXYZ", 1, QByteArray("0123456789abcdefXYZ") + QByteArray(5, '\0')},
        {"笔录", 0, QByteArray("\xB1\xCA\xC2\xBC") + QByteArray(12, '\0')},
        {"", 0, QByteArray(16, '\0')},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AesKeyFromPassword(QString::fromUtf8(c.password), c.keySize), c.key) << c.password;

    // A long password enciphers as its first 16 bytes.
    const QByteArray plain("exchange file body");
    // With no key size given, the 19-character password enciphers just like its first 16
    // characters.
    EXPECT_EQ(EncryptBytesAES(plain, QStringLiteral("0123456789abcdefXYZ")),
              EncryptBytesAES(plain, QStringLiteral("0123456789abcdef")));
    EXPECT_EQ(defaultExchangePassword(), QStringLiteral("tovkal"));
    // Only key sizes 0 to 2 are accepted; 3 raises EAESError.
    EXPECT_THROW(AesKeyFromPassword(QStringLiteral("k"), 3), EAESError);
}

TEST(AesCipher, StreamRoutinesFollowTheCountRule)
{
    const QByteArray key = AesKeyFromPassword(QStringLiteral("tovkal"), 0);
    QByteArray plain = counting(40);
    QBuffer source(&plain);
    source.open(QIODevice::ReadOnly);

    auto encipher = [&](qint64 pos, qint64 count) {
        source.seek(pos);
        QByteArray out;
        QBuffer target(&out);
        target.open(QIODevice::WriteOnly);
        AesEcbEncipherStream(source, count, key, target);
        return out;
    };
    // 40 bytes encipher as three blocks, 48 bytes, the last zero-filled with 8 bytes.
    const QByteArray whole = encipher(0, 40);
    EXPECT_EQ(whole.size(), 48);
    EXPECT_EQ(encipher(24, 0), whole);                 // 0: the whole source from its start
    EXPECT_EQ(encipher(16, 100), whole.mid(16));       // cut at the source's end
    // Encipherment is deterministic: 5 bytes become one zero-filled 16-byte block.
    EXPECT_EQ(encipher(0, 5), encipher(0, 5));
    EXPECT_EQ(encipher(0, 5).size(), 16);
    // A source already at its end gives no output, whatever the count.
    EXPECT_EQ(encipher(40, 7), QByteArray());

    QByteArray enciphered = whole;
    QBuffer in(&enciphered);
    in.open(QIODevice::ReadOnly);
    QByteArray out;
    QBuffer target(&out);
    target.open(QIODevice::WriteOnly);
    // A count of 20 is not a whole number of blocks, so deciphering is refused, and the source
    // position stays at 3.
    in.seek(3);
    try {
        AesEcbDecipherStream(in, 20, key, target);
        FAIL() << "no error";
    } catch (const EAESError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Invalid buffer size for decryption"));
    }
    EXPECT_EQ(in.pos(), 3);
    // Count 0 deciphers from the start; the stream form carries no length, so the 8 fill bytes
    // come back as zeros.
    AesEcbDecipherStream(in, 0, key, target);
    EXPECT_EQ(out, counting(40) + QByteArray(8, '\0'));
}

TEST_F(AesFiles, WritesTheLengthThenTheZeroFilledBlocks)
{
    // File size is 8 + 16·ceil(length/16): 20 → 40, 32 → 40, 0 → 8, 1 → 24.
    const struct { int length; int fileSize; } cases[] = {{20, 40}, {32, 40}, {0, 8}, {1, 24}};
    for (const auto &c : cases) {
        const QByteArray plain = counting(c.length, 'a');
        write("plain", plain);
        EncryptFileAES(path("plain"), path("enc"), QStringLiteral("tovkal"), 0);
        const QByteArray enc = read("enc");
        ASSERT_EQ(enc.size(), c.fileSize) << c.length;
        EXPECT_EQ(qFromLittleEndian<quint64>(enc.constData()), quint64(c.length));
        // Each block is the plain block, zero-filled, under AES-128 with the password's key.
        const QByteArray key = AesKeyFromPassword(QStringLiteral("tovkal"), 0);
        // ECB enciphers each block on its own, so each file block can be rebuilt from its plain
        // block alone.
        for (int at = 0; at < c.length; at += 16) {
            QByteArray block = plain.mid(at, 16).leftJustified(16, '\0');
            QBuffer src(&block);
            src.open(QIODevice::ReadOnly);
            QByteArray out;
            QBuffer dst(&out);
            dst.open(QIODevice::WriteOnly);
            AesEcbEncipherStream(src, 0, key, dst);
            EXPECT_EQ(enc.mid(8 + at, 16), out) << c.length << " at " << at;
        }
        DecryptFileAES(path("enc"), path("back"), QStringLiteral("tovkal"), 0);
        EXPECT_TRUE(QFile::exists(path("back")));
        EXPECT_EQ(read("back"), plain) << c.length;
        EXPECT_EQ(EncryptBytesAES(plain, QStringLiteral("tovkal")), enc);
        if (c.length == 0) {
            EXPECT_EQ(enc, QByteArray(8, '\0'));
        }
    }
}

TEST_F(AesFiles, IsDeterministicPrivateAndReplacesTheTarget)
{
    // Twice 4 MiB plus 21 bytes gives a partial last block.
    const QByteArray plain = pseudoRandom((4 << 20) * 2 + 21); // spans several I/O blocks
    write("plain", plain);
    write("enc", "old content");
    EncryptFileAES(path("plain"), path("enc"), QStringLiteral("密码"), 2);
    const QByteArray first = read("enc");
    EncryptFileAES(path("plain"), path("enc"), QStringLiteral("密码"), 2);
    EXPECT_EQ(read("enc"), first);
    // Rounded up to whole blocks after the 8-byte header; running twice gives the same bytes and
    // the old content is gone.
    EXPECT_EQ(first.size(), 8 + (plain.size() + 15) / 16 * 16);
    EXPECT_EQ(EncryptBytesAES(plain, QStringLiteral("密码"), 2), first);

    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(path("enc")).constData(), &st), 0);
    // The enciphered file is readable and writable only by its owner.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    DecryptFileAES(path("enc"), path("back"), QStringLiteral("密码"), 2);
    EXPECT_TRUE(read("back") == plain);
    // A wrong password is not detected: other bytes of the stored length.
    DecryptFileAES(path("enc"), path("wrong"), QStringLiteral("tovkal"), 2);
    EXPECT_EQ(read("wrong").size(), plain.size());
    EXPECT_FALSE(read("wrong") == plain);
    // Only the named files remain; no temporary file is left behind.
    EXPECT_EQ(entries(), QStringList({"back", "enc", "plain", "wrong"}));
}

TEST_F(AesFiles, BadInputRaisesItsErrorAndWritesNothing)
{
    const QByteArray good = EncryptBytesAES("twenty bytes of text", QStringLiteral("tovkal"));
    QByteArray longHeader = good;
    // Two 16-byte blocks hold at most 32 bytes, so a stored length of 33 cannot be met.
    qToLittleEndian<quint64>(33, longHeader.data()); // two blocks cannot hold 33 bytes
    write("short", "1234567");
    write("ragged", good + "xyz");
    write("long", longHeader);
    write("good", good);
    QDir(m_dir.path()).mkdir("folder");
    const QString missing = path("missing");
    const QString nowhere = path("no/such/folder/out");

    enum Op { Encrypt, Decrypt };
    const struct
    {
        Op op;
        QString source;
        QString target;
        int keySize;
        QString message;
    } cases[] = {
        {Decrypt, path("short"), path("out"), 0, "Stream read error"},
        {Decrypt, path("ragged"), path("out"), 0, "Invalid buffer size for decryption"},
        {Decrypt, path("long"), path("out"), 0, "Stored length exceeds the enciphered data"},
        {Decrypt, missing, path("out"), 0,
         QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(missing)},
        {Encrypt, missing, path("out"), 0,
         QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(missing)},
        {Encrypt, path("good"), nowhere, 0,
         QStringLiteral("Cannot create file \"%1\". No such file or directory").arg(nowhere)},
        {Decrypt, path("good"), path("folder"), 0,
         QStringLiteral("Cannot create file \"%1\". Is a directory").arg(path("folder"))},
        {Encrypt, path("good"), path("out"), 3, "Invalid key size"},
    };
    for (const auto &c : cases) {
        try {
            if (c.op == Encrypt)
                EncryptFileAES(c.source, c.target, QStringLiteral("tovkal"), c.keySize);
            else
                DecryptFileAES(c.source, c.target, QStringLiteral("tovkal"), c.keySize);
            ADD_FAILURE() << "no error for " << c.source.toStdString();
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), c.message);
        }
        // Every failure leaves the folder as it was: no "out", no temporary file.
        EXPECT_EQ(entries(), QStringList({"folder", "good", "long", "ragged", "short"})) << c.message.toStdString();
    }
    // The byte form raises the same error kinds as the file form.
    EXPECT_THROW(DecryptBytesAES("1234567", QStringLiteral("tovkal")), StreamError);
    EXPECT_THROW(DecryptBytesAES(longHeader, QStringLiteral("tovkal")), EAESError);

    // A failure keeps the file that was there.
    write("out", "keep me");
    EXPECT_THROW(DecryptFileAES(path("ragged"), path("out"), QStringLiteral("tovkal")), EAESError);
    EXPECT_EQ(read("out"), QByteArray("keep me"));
}

TEST_F(AesFiles, FilesAcrossEveryBlockBoundaryMatchTheirReviewedDigests)
{
    // SHA-256 of the enciphered files, worked out apart from this code (the layout put
    // together around the openssl command's AES-ECB): lengths about the 16-byte blocks,
    // memory pages and the routines' I/O blocks, so that a change of block size or
    // alignment cannot change a byte.
    constexpr qint64 MiB = 1 << 20;
    // Lengths sit on and around the 16-byte block, a 4096-byte page and 1 and 4 MiB, with all
    // three key sizes represented.
    const struct { qint64 length; int keySize; const char *sha256; } cases[] = {
        {0, 0, "af5570f5a1810b7af78caf4bc70a660f0df51e42baf91d4de5b2328de0e83dfc"},
        {1, 0, "b37b60c63fcf21306e1df3205b6a8b41b41ebf76ab7f539892d6273cf68e4058"},
        {15, 0, "b28740d6a7717d7ff31d273282676a1ae9de471194bb5560e7ba976a1ee85661"},
        {16, 0, "304dfcc8bd46f3d0c6252cf68c1a093d527bc92a7e80568bff2f2ae8dae0933a"},
        {17, 0, "7ff274a59dcaf4cb401905e5d1a4449f79164f4fb0a36d800e0fe89b9c523517"},
        {4096 - 8, 0, "f12c01137f7a19972fd922d1c928eb5c686fcb5977017fcb647507f3966f7f2c"},
        {4096 + 8, 0, "bf5d7b2cf50022badab1c8f1522e563870ed50834507f2a72ff520ff1bdb5d46"},
        {MiB - 8, 0, "1ac2a8ce5a12dd83eee47dae8735502f05b594676661bf542f6730f9f0ea399a"},
        {MiB, 0, "8803096c8b75b3179a5b4d61301bda91877df1e38a4f366309a18daa47e510ba"},
        {MiB + 8, 0, "1f1217c90af511bcbc712106226685cb84f7693522bd099a7de545b96482dfbd"},
        {4 * MiB - 7, 2, "d33a144cbe5b1adaa55a492522fdc73caf0521466bcc8849961aba0b3404f5d5"},
        {4 * MiB + 24, 0, "ade52dd4cef08152d457c2524190b789f7856c282a5b9eaaf2745e00ccc3285c"},
        {9 * MiB + 3, 1, "7a75e461152f2be86005efb49fddf9d922abb2f0a0e48c7a915ede62071a8fae"},
    };
    for (const auto &c : cases) {
        const QByteArray plain = pseudoRandom(c.length);
        // Key size 0 uses the default password; larger sizes use a Chinese one, so multi-byte GBK
        // input is covered too.
        const QString password = c.keySize == 0 ? QStringLiteral("tovkal") : QStringLiteral("笔录密码");
        write("plain", plain);
        EncryptFileAES(path("plain"), path("enc"), password, c.keySize);
        const QByteArray enc = read("enc");
        EXPECT_EQ(QCryptographicHash::hash(enc, QCryptographicHash::Sha256).toHex(), QByteArray(c.sha256))
            << c.length << " key " << c.keySize;
        // The byte form must match the file form exactly, and both must decipher back to the plain
        // text.
        EXPECT_TRUE(EncryptBytesAES(plain, password, c.keySize) == enc) << c.length;
        DecryptFileAES(path("enc"), path("back"), password, c.keySize);
        EXPECT_TRUE(read("back") == plain) << c.length;
        EXPECT_TRUE(DecryptBytesAES(enc, password, c.keySize) == plain) << c.length;
    }
}

TEST_F(AesFiles, ReviewedExchangeFileEnciphersAndDeciphersByteForByte)
{
    const QString golden = QStringLiteral(BILU_CORE_GOLDEN_DIR);
    QFile plainFile(golden + QStringLiteral("/exchange.xml"));
    QFile encFile(golden + QStringLiteral("/exchange.BL"));
    ASSERT_TRUE(plainFile.open(QIODevice::ReadOnly) && encFile.open(QIODevice::ReadOnly));
    const QByteArray plain = plainFile.readAll();
    const QByteArray enc = encFile.readAll();

    // Left without a key size, both directions must reproduce the stored exchange files byte for
    // byte.
    EncryptFileAES(plainFile.fileName(), path("enc"), QStringLiteral("tovkal"));
    EXPECT_EQ(read("enc"), enc);
    DecryptFileAES(encFile.fileName(), path("back"), QStringLiteral("tovkal"));
    EXPECT_EQ(read("back"), plain);
}

TEST_F(AesFiles, AStoredLengthShortOfTheDataKeepsOnlyItsBytes)
{
    // A peer's file may carry more blocks than its length needs: only the stored length
    // comes back, also when it ends many I/O blocks before the data does.
    const QByteArray plain = pseudoRandom(3 * (1 << 20) + 5);
    QByteArray enc = EncryptBytesAES(plain, QStringLiteral("tovkal"));
    // Stored lengths of 0, 5, 1 MiB + 3 and the full size: only that many bytes come back, even
    // when many I/O blocks of data remain after them.
    for (const qint64 stored : {qint64(0), qint64(5), qint64(1 << 20) + 3, qint64(plain.size())}) {
        qToLittleEndian<quint64>(quint64(stored), enc.data());
        write("enc", enc);
        DecryptFileAES(path("enc"), path("back"), QStringLiteral("tovkal"));
        EXPECT_TRUE(read("back") == plain.left(stored)) << stored;
        EXPECT_TRUE(DecryptBytesAES(enc, QStringLiteral("tovkal")) == plain.left(stored)) << stored;
    }
}
