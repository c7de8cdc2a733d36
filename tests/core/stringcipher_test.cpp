#include "core/gbk.h"
#include "core/stringcipher.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace bilu;

namespace {

struct FixedSeed
{
    explicit FixedSeed(int seed) { setCipherSeedSource([seed] { return seed; }); }
    ~FixedSeed() { setCipherSeedSource({}); }
};

struct KnownAnswer
{
    const char *plain;
    const char *key;
    int seed;
    const char *cipher;
};

} // namespace

TEST(StringCipher, KnownAnswers)
{
    // Worked by hand: c = ((prev + b) mod 255) xor key[k], the seed first.
    const KnownAnswer cases[] = {
        {"A", "parvimexdun", 0x10, "1021"},
        {"AB", "parvimexdun", 0x00, "003112"},
        {"\x01", "", 0xFF, "FF6C"},          // empty key: "mubova"; 255 + 1 wraps to 1
        {"笔", "parvimexdun", 0x00, "00C1ED"}, // GBK B1 CA
    };
    for (const KnownAnswer &c : cases) {
        FixedSeed seed(c.seed);
        const QString plain = QString::fromUtf8(c.plain);
        EXPECT_EQ(EncryptString(plain, QString::fromUtf8(c.key)), QLatin1String(c.cipher)) << c.plain;
        EXPECT_EQ(DecryptString(QLatin1String(c.cipher), QString::fromUtf8(c.key)), plain) << c.plain;
        EXPECT_EQ(DecryptString(QString::fromLatin1(c.cipher).toLower(), QString::fromUtf8(c.key)), plain);
    }
}

TEST(StringCipher, RoundTripsAndDiffersBySeed)
{
    const QString text = QStringLiteral("调查询问笔录 admin 804317 \U00020BB7");
    QSet<QString> seen;
    for (int seed : {0, 1, 128, 254, 255}) {
        FixedSeed fixed(seed);
        const QString cipher = EncryptString(text, QStringLiteral("k"));
        EXPECT_EQ(cipher.size(), 2 * (Gbk::encode(text).size() + 1));
        EXPECT_EQ(DecryptString(cipher, QStringLiteral("k")), text);
        seen.insert(cipher);
    }
    EXPECT_EQ(seen.size(), 5);
    // The random source: two calls may differ and both decipher.
    EXPECT_EQ(DecryptString(EncryptString(text, {}), {}), text);
    EXPECT_EQ(EncryptString({}, QStringLiteral("k")), QString());
    EXPECT_EQ(DecryptString({}, QStringLiteral("k")), QString());
}

TEST(StringCipher, OutputStopsAtTheFirstZeroByte)
{
    // Key "mubova", seed 51: 'A' gives ((0x51 + 0x41) mod 255) xor 'm' = FF. After an FF
    // pair, a pair equal to the key byte ('u' = 75) deciphers to 0 and ends the text.
    EXPECT_EQ(DecryptString(QStringLiteral("51FF7541"), QString()), QStringLiteral("A"));
    FixedSeed seed(0x51);
    EXPECT_EQ(EncryptString(QStringLiteral("A"), QString()), QStringLiteral("51FF"));
    // Byte 0 after any other pair is read back as 255 (not valid text on its own).
    EXPECT_EQ(DecryptString(QStringLiteral("002C59"), QString()), QStringLiteral("A\uFFFD"));
}

TEST(StringCipher, BadInputRaisesTheConversionError)
{
    const struct { const char *cipher; const char *message; } cases[] = {
        {"00", "'$' is not a valid integer value"},
        {"0", "'$' is not a valid integer value"},
        {"00G1", "'$G1' is not a valid integer value"},
        {"ZZ31", "'$ZZ' is not a valid integer value"},
    };
    for (const auto &c : cases) {
        try {
            DecryptString(QLatin1String(c.cipher), QStringLiteral("parvimexdun"));
            ADD_FAILURE() << "no error for " << c.cipher;
        } catch (const CipherFormatError &e) {
            EXPECT_EQ(e.message(), QLatin1String(c.message));
        }
    }
    // A first pair of one digit is read as that digit.
    EXPECT_NO_THROW(DecryptString(QStringLiteral("003"), QStringLiteral("parvimexdun")));
}

TEST(StringCipher, ALoneLastDigitOfAnOddLengthTextIsIgnored)
{
    // Pairs are read while their start (counted from 1) is before the text's length: a
    // stray digit after the last whole pair adds no character.
    FixedSeed seed(0x00);
    const QString cipher = EncryptString(QStringLiteral("AB笔"), QStringLiteral("parvimexdun"));
    for (const char *stray : {"0", "7", "F", "a"}) {
        SCOPED_TRACE(stray);
        EXPECT_EQ(DecryptString(cipher + QLatin1String(stray), QStringLiteral("parvimexdun")), QStringLiteral("AB笔"));
    }
    EXPECT_EQ(DecryptString(QStringLiteral("0031125"), QStringLiteral("parvimexdun")), QStringLiteral("AB"));
}

TEST(StringCipher, DecryptTextTakesOnlyWhatDeciphersToText)
{
    const QString record = QStringLiteral("问：请陈述事情经过。\r\n答：2024年3月5日，\t车间发生事故，吉𠮷。\r\n");
    // Under one seed of the 256 (5) one of the wrong keys below gives text all the same (the
    // cipher has no check value): the seed is fixed, so that every run asks the same.
    const QString cipher = [&] {
        FixedSeed seed(0x5A);
        return EncryptString(record, QStringLiteral("ab12cd"));
    }();
    EXPECT_EQ(DecryptText(cipher, QStringLiteral("ab12cd")), record);
    EXPECT_EQ(DecryptText(cipher.toLower(), QStringLiteral("ab12cd")), record);

    // Other keys give bytes that are not text, which the plain DecryptString cannot tell.
    for (const char *wrong : {"wrong6", "123456", "AB12CD", "口令", ""}) {
        EXPECT_EQ(DecryptText(cipher, QString::fromUtf8(wrong)), std::nullopt) << wrong;
        EXPECT_NE(DecryptString(cipher, QString::fromUtf8(wrong)), record);
    }
    // A zero byte ends DecryptString's text; the byte after it here (0xAD) starts a
    // character that never ends, so it is no text.
    EXPECT_EQ(DecryptString(QStringLiteral("51FF7541"), QString()), QStringLiteral("A"));
    EXPECT_EQ(DecryptText(QStringLiteral("51FF7541"), QString()), std::nullopt);
    EXPECT_THROW(DecryptText(QStringLiteral("00G1"), QStringLiteral("k")), CipherFormatError);
    // Content is enciphered with CR LF line breaks; a CR or LF alone is how most wrong keys
    // show in a text of several lines.
    for (const char *breaks : {"问\n答", "问\r答", "\n", "问\r\n\r"})
        EXPECT_EQ(DecryptText(EncryptString(QString::fromUtf8(breaks), QStringLiteral("k")), QStringLiteral("k")), std::nullopt)
            << breaks;
}

// Stored content that no encipherment can have written is damaged: emptied, cut short, or
// holding a character that is no hexadecimal digit anywhere, the lone check digit included.
// It is refused whatever the key, by DecryptText as well; the cipher's words name the fault.
TEST(StringCipher, DamagedCipherTextIsRefusedWhateverTheKey)
{
    const struct
    {
        QString text;
        QString detail;
    } damaged[] = {
        {QString(), QStringLiteral("cipher text too short: 0 of at least 4 digits")},
        {QStringLiteral("5"), QStringLiteral("cipher text too short: 1 of at least 4 digits")},
        {QStringLiteral("5A"), QStringLiteral("cipher text too short: 2 of at least 4 digits")},
        {QStringLiteral("5A4"), QStringLiteral("cipher text too short: 3 of at least 4 digits")},
        {QStringLiteral("G1234"), QStringLiteral("'$G1' is not a valid integer value")},
        {QStringLiteral("5A48ZZ"), QStringLiteral("'$ZZ' is not a valid integer value")},
        {QStringLiteral("5A487G"), QStringLiteral("'$7G' is not a valid integer value")},
        {QStringLiteral("5A4871G"), QStringLiteral("'$G' is not a valid integer value")},
        {QStringLiteral("5A 4871"), QStringLiteral("'$ 4' is not a valid integer value")},
        {QStringLiteral("５Ａ４８"), QStringLiteral("'$５Ａ' is not a valid integer value")},
    };
    for (const auto &c : damaged) {
        SCOPED_TRACE(c.text.toStdString());
        try {
            CheckCipherText(c.text);
            ADD_FAILURE() << "taken for cipher text";
        } catch (const CipherFormatError &e) {
            EXPECT_EQ(e.message(), c.detail);
        }
        EXPECT_THROW(DecryptText(c.text, QStringLiteral("abc123")), CipherFormatError);
    }
    // Both forms the cipher writes pass, in either case: pairs, and pairs with a check digit.
    const QString record = QStringLiteral("问：经过？\r\n答：没有。");
    for (const QString &cipher : {QStringLiteral("5A48"), QStringLiteral("5A487"), EncryptString(record, QStringLiteral("abc123")),
                                  EncipherText(record, QStringLiteral("abc123"))}) {
        EXPECT_NO_THROW(CheckCipherText(cipher));
        EXPECT_NO_THROW(CheckCipherText(cipher.toLower()));
    }
}

// Content with control characters (a manual line break pasted from a word processor
// arrives as a vertical tab) deciphers again, whatever seed and key the chain ran with:
// a zero byte comes back from the chain as 0xFF or as zero.
TEST(StringCipher, DecryptTextGivesBackControlCharacters)
{
    const QString controls[] = {QStringLiteral("\v"), QStringLiteral("\f"), QString(QChar(0)), QStringLiteral("\x01"),
                                QStringLiteral("\x1f"), QStringLiteral("\x7f"), QString(QChar(0x85))};
    for (const QString &control : controls) {
        const QString text = QStringLiteral("问：经过？\r\n答：第一行") + control + QStringLiteral("第二行") + control + control;
        for (const int seed : {0, 0x41, 0xFE, 0xFF}) {
            FixedSeed fixed(seed);
            for (const char *key : {"ab12cd", "k", ""}) {
                const QString cipher = EncryptString(text, QString::fromLatin1(key));
                EXPECT_EQ(DecryptText(cipher, QString::fromLatin1(key)), text)
                    << int(control.front().unicode()) << " seed " << seed << " key " << key;
            }
        }
    }
}

// Record content enciphered here carries one more digit, a check of key and text: other
// installations' decipherment ignores it, and deciphering here holds such content to the
// full check (no control characters, as the editors enciphered none) and to its digit.
TEST(StringCipher, EncipherTextMarksAndChecksItsOwnContent)
{
    // Worked with the cipher's rule and HMAC-SHA-256 of the GBK bytes under the key.
    {
        FixedSeed seed(0x00);
        EXPECT_EQ(EncipherText(QStringLiteral("AB"), QStringLiteral("parvimexdun")), QStringLiteral("0031126"));
    }
    FixedSeed seed(0x5A);
    const QString record = QStringLiteral("问：经过？\r\n答：没有。");
    const QString marked = EncipherText(record, QStringLiteral("abc123"));
    EXPECT_EQ(marked, QStringLiteral("5A487176008C09A3C304F2320FA2F1F6807601B5E4E5B85"));
    EXPECT_EQ(DecryptString(marked, QStringLiteral("abc123")), record); // as other installations read it
    EXPECT_EQ(DecryptText(marked, QStringLiteral("abc123")), record);
    EXPECT_EQ(DecryptText(marked.toLower(), QStringLiteral("abc123")), record);
    // Another digit is another check: the right key no longer fits.
    QString altered = marked;
    altered.back() = QLatin1Char('4');
    EXPECT_EQ(DecryptText(altered, QStringLiteral("abc123")), std::nullopt);

    // A text that the full check would refuse keeps the plain form, which deciphers as
    // content enciphered elsewhere does.
    for (const QString &text : {QStringLiteral("问：经过\v？"), QStringLiteral("问\n答"), QString(QChar(0x85))}) {
        const QString plainForm = EncipherText(text, QStringLiteral("abc123"));
        EXPECT_EQ(plainForm, EncryptString(text, QStringLiteral("abc123")));
    }
    EXPECT_EQ(DecryptText(EncipherText(QStringLiteral("问：经过\v？"), QStringLiteral("k")), QStringLiteral("k")),
              QStringLiteral("问：经过\v？"));
    EXPECT_EQ(EncipherText(QString(), QStringLiteral("k")), QString());
}

// A key off by one character: content enciphered elsewhere takes many such keys for right,
// content marked here few (a wrong key also has to hit the check digit).
TEST(StringCipher, OwnContentRefusesMostMistypedKeys)
{
    const QString record = QStringLiteral("问：请陈述事情经过。\r\n答：2024年3月5日，车间发生事故。\r\n问：还有补充吗？\r\n答：没有。");
    const QString key = QStringLiteral("abc123");
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    FixedSeed seed(0x3C);
    const QString legacy = EncryptString(record, key);
    const QString marked = EncipherText(record, key);
    ASSERT_EQ(marked.size(), legacy.size() + 1);
    int tried = 0;
    int legacyTaken = 0;
    int markedTaken = 0;
    for (int at = 0; at < key.size(); ++at) {
        for (const QChar c : alphabet) {
            if (c == key[at])
                continue;
            QString typo = key;
            typo[at] = c;
            ++tried;
            legacyTaken += DecryptText(legacy, typo).has_value();
            markedTaken += DecryptText(marked, typo).has_value();
        }
    }
    EXPECT_EQ(tried, 210);
    EXPECT_GT(legacyTaken, 10);
    EXPECT_LT(markedTaken * 4, legacyTaken);
}
