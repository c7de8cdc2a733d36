/*
 * Checks HashPassword and VerifyPassword: new hashes are salted PBKDF2-SHA256 strings that never
 * contain the password, and values made by EncryptString under fixedCipherKey are still accepted
 * but reported as RightLegacy so the caller can store a fresh hash.
 */
#include "core/password.h"
#include "core/stringcipher.h"

#include <gtest/gtest.h>

using namespace bilu;

TEST(Password, HashesAreSaltedAndVerified)
{
    const QString a = HashPassword(QStringLiteral("804317"));
    const QString b = HashPassword(QStringLiteral("804317"));
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(QStringLiteral("pbkdf2-sha256$")));
    EXPECT_FALSE(a.contains(QStringLiteral("804317")));
    EXPECT_EQ(VerifyPassword(QStringLiteral("804317"), a), PasswordCheck::Right);
    EXPECT_EQ(VerifyPassword(QStringLiteral("804318"), a), PasswordCheck::Wrong);
    EXPECT_EQ(VerifyPassword(QString(), a), PasswordCheck::Wrong);
    // A hash cut short must verify as Wrong rather than fail with an error.
    EXPECT_EQ(VerifyPassword(QStringLiteral("804317"), a.left(a.size() - 4)), PasswordCheck::Wrong);
}

TEST(Password, LegacyCipherValuesAreAcceptedForRewriting)
{
    const QString legacy = EncryptString(QStringLiteral("口令1"), fixedCipherKey());
    EXPECT_FALSE(IsPasswordHash(legacy));
    // Trailing spaces on a stored legacy value are ignored.
    EXPECT_EQ(VerifyPassword(QStringLiteral("口令1"), legacy + QStringLiteral("  ")), PasswordCheck::RightLegacy);
    EXPECT_EQ(VerifyPassword(QStringLiteral("口令2"), legacy), PasswordCheck::Wrong);
    EXPECT_EQ(VerifyPassword(QStringLiteral("x"), QStringLiteral("not hex")), PasswordCheck::Wrong);
    EXPECT_EQ(VerifyPassword(QString(), QString()), PasswordCheck::Wrong);
}
