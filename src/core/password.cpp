/*
 * Hashes passwords with PBKDF2-HMAC-SHA256 into a '$'-joined text record, and checks typed
 * passwords against either that record or a legacy cipher text. The iteration count is read from
 * each stored record, so records made with another count still verify.
 */
#include "core/password.h"

#include "core/stringcipher.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace bilu {
namespace {

const QString prefix = QStringLiteral("pbkdf2-sha256");
constexpr int iterations = 600000;
constexpr int saltBytes = 16;
constexpr int hashBytes = 32;

QByteArray derive(const QString &plain, const QByteArray &salt, int rounds)
{
    const QByteArray secret = plain.toUtf8();
    QByteArray out(hashBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), rounds, EVP_sha256(), hashBytes,
                          reinterpret_cast<unsigned char *>(out.data())) != 1)
        return {};
    return out;
}

} // namespace

QString HashPassword(const QString &plain)
{
    QByteArray salt(saltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), saltBytes) != 1)
        qFatal("no random bytes for a password salt");
    const QByteArray hash = derive(plain, salt, iterations);
    return QStringList{prefix, QString::number(iterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(hash.toBase64())}
        .join(QLatin1Char('$'));
}

bool IsPasswordHash(const QString &stored)
{
    return stored.trimmed().startsWith(prefix + QLatin1Char('$'));
}

PasswordCheck VerifyPassword(const QString &plain, const QString &stored)
{
    const QString value = stored.trimmed();
    if (IsPasswordHash(value)) {
        const QStringList parts = value.split(QLatin1Char('$'));
        bool ok = false;
        // A record that does not split into exactly four '$' fields leaves ok false and so is
        // Wrong.
        const int rounds = parts.size() == 4 ? parts[1].toInt(&ok) : 0;
        if (!ok || rounds <= 0)
            return PasswordCheck::Wrong;
        const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
        const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
        const QByteArray actual = derive(plain, salt, rounds);
        // An empty stored hash is rejected so that an undecodable field cannot match an empty
        // derivation.
        if (actual.size() != expected.size() || expected.isEmpty())
            return PasswordCheck::Wrong;
        // CRYPTO_memcmp takes the same time wherever the bytes differ.
        return CRYPTO_memcmp(actual.constData(), expected.constData(), size_t(actual.size())) == 0
                   ? PasswordCheck::Right
                   : PasswordCheck::Wrong;
    }
    try {
        // An empty stored value is Wrong at once and is not deciphered.
        return !value.isEmpty() && DecryptString(value, fixedCipherKey()) == plain ? PasswordCheck::RightLegacy
                                                                                  : PasswordCheck::Wrong;
    } catch (const CipherFormatError &) {
        return PasswordCheck::Wrong;
    }
}

} // namespace bilu
