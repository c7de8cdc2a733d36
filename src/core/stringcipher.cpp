#include "core/stringcipher.h"

#include "core/gbk.h"
#include "core/textutils.h"

#include <QMessageAuthenticationCode>

#include <random>

namespace bilu {
namespace {

const QString builtInFixedKey = QStringLiteral("parvimexdun");
const QString builtInDefaultKey = QStringLiteral("mubova");

QString g_fixedKey = builtInFixedKey;
QString g_defaultKey = builtInDefaultKey;
std::function<int()> g_seedSource;

int randomSeed()
{
    // Freshly seeded on every call, as the cipher's seed must not repeat between values.
    std::random_device device;
    std::mt19937 engine(device());
    return std::uniform_int_distribution<int>(0, 255)(engine);
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// The value of the digit pair at pos. A pair of one digit (the first pair after the seed
// of a three-digit text) is read as that digit, as the original's conversion of "$" plus
// the pair does; an empty pair fails.
int pairValue(QStringView text, qsizetype pos)
{
    const QStringView pair = text.mid(pos, 2);
    int value = pair.isEmpty() ? -1 : 0;
    for (QChar c : pair) {
        const int digit = hexValue(c);
        if (digit < 0 || value < 0) {
            value = -1;
            break;
        }
        value = value * 16 + digit;
    }
    if (value < 0)
        throw CipherFormatError(QStringLiteral("'$%1' is not a valid integer value").arg(pair));
    return value;
}

QByteArray keyBytes(const QString &key)
{
    return Gbk::encode(key.isEmpty() ? g_defaultKey : key);
}

} // namespace

QString EncryptString(const QString &plain, const QString &key)
{
    if (plain.isEmpty())
        return {};
    const QByteArray k = keyBytes(key);
    const QByteArray data = Gbk::encode(plain);
    const int seed = (g_seedSource ? g_seedSource() : randomSeed()) & 0xFF;

    static const char digits[] = "0123456789ABCDEF";
    QString out;
    out.reserve(2 * (data.size() + 1));
    auto appendHex = [&](int v) {
        out.append(QLatin1Char(digits[v >> 4]));
        out.append(QLatin1Char(digits[v & 0x0F]));
    };
    appendHex(seed);
    int prev = seed;
    qsizetype kpos = 0;
    for (char ch : data) {
        const int b = static_cast<unsigned char>(ch);
        kpos = kpos < k.size() ? kpos + 1 : 1;
        const int c = ((prev + b) % 255) ^ static_cast<unsigned char>(k[kpos - 1]);
        appendHex(c);
        prev = c;
    }
    return out;
}

namespace {

// Every deciphered byte, a zero byte included.
QByteArray decryptBytes(const QString &cipherText, const QString &key)
{
    if (cipherText.isEmpty())
        return {};
    const QByteArray k = keyBytes(key);
    int prev = pairValue(cipherText, 0);
    QByteArray plain;
    plain.reserve(cipherText.size() / 2);
    qsizetype kpos = 0;
    // The pair after the seed is read even when the text holds only the seed, which
    // then fails as the original conversion does. Every further pair is read while its
    // second digit lies inside the text (counted from 1, its start is before the text's
    // length), so a lone last digit of an odd-length text is ignored.
    for (qsizetype pos = 2; pos == 2 || pos + 1 < cipherText.size(); pos += 2) {
        const int cur = pairValue(cipherText, pos);
        kpos = kpos < k.size() ? kpos + 1 : 1;
        const int b = cur ^ static_cast<unsigned char>(k[kpos - 1]);
        const int p = prev < b ? b - prev : b - prev + 255;
        plain.append(char(p));
        prev = cur;
    }
    return plain;
}

} // namespace

QString DecryptString(const QString &cipherText, const QString &key)
{
    QByteArray plain = decryptBytes(cipherText, key);
    const qsizetype zero = plain.indexOf('\0');
    if (zero >= 0)
        plain.truncate(zero);
    return Gbk::decode(plain);
}

namespace {

// A text marked by EncipherText: pairs after the seed and one more digit. EncryptString
// never writes an odd number of digits.
bool markedHere(const QString &cipherText)
{
    return cipherText.size() >= 5 && cipherText.size() % 2 == 1;
}

// The check digit of a text's bytes under a key: four bits of their HMAC-SHA-256.
QChar checkDigit(const QString &key, QByteArrayView plain)
{
    const QByteArray mac = QMessageAuthenticationCode::hash(plain.toByteArray(), keyBytes(key), QCryptographicHash::Sha256);
    return QLatin1Char("0123456789ABCDEF"[static_cast<unsigned char>(mac[0]) >> 4]);
}

// Content is enciphered with CR LF line breaks: a CR or LF on its own is a byte that came
// out wrong.
bool lineBreaksPaired(QByteArrayView bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const bool crAlone = bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n');
        const bool lfAlone = bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r');
        if (crAlone || lfAlone)
            return false;
    }
    return true;
}

} // namespace

QString EncipherText(const QString &plain, const QString &key)
{
    const QString cipher = EncryptString(plain, key);
    if (cipher.isEmpty())
        return cipher;
    const QString marked = cipher + checkDigit(key, Gbk::encode(plain));
    return DecryptText(marked, key) == plain ? marked : cipher;
}

void CheckCipherText(const QString &cipherText)
{
    // EncryptString writes the seed and a pair for every byte of a text that is not empty.
    if (cipherText.size() < 4)
        throw CipherFormatError(QStringLiteral("cipher text too short: %1 of at least 4 digits").arg(cipherText.size()));
    for (qsizetype pos = 0; pos < cipherText.size(); pos += 2)
        pairValue(cipherText, pos);
}

std::optional<QString> DecryptText(const QString &cipherText, const QString &key)
{
    CheckCipherText(cipherText);
    QByteArray bytes = decryptBytes(cipherText, key);
    if (markedHere(cipherText)) {
        // Enciphered here, from text without control characters but tab and line breaks.
        if (checkDigit(key, bytes) != cipherText.back().toUpper() || !lineBreaksPaired(bytes))
            return std::nullopt;
        std::optional<QString> text = Gbk::decodeStrict(bytes);
        if (text && FindStrayControl(*text) >= 0)
            return std::nullopt;
        return text;
    }
    // The chain gives a zero byte back as 0xFF (or as zero); no GB18030 text holds 0xFF.
    bytes.replace('\xFF', '\0');
    if (!lineBreaksPaired(bytes))
        return std::nullopt;
    return Gbk::decodeStrict(bytes);
}

QString defaultCipherKey()
{
    return g_defaultKey;
}

QString fixedCipherKey()
{
    return g_fixedKey;
}

void setCipherKeys(const QString &fixedKey, const QString &defaultKey)
{
    g_fixedKey = fixedKey.isEmpty() ? builtInFixedKey : fixedKey;
    g_defaultKey = defaultKey.isEmpty() ? builtInDefaultKey : defaultKey;
}

void setCipherSeedSource(std::function<int()> source)
{
    g_seedSource = std::move(source);
}

} // namespace bilu
