#pragma once

#include <QString>

namespace bilu {

// Stored user passwords: "pbkdf2-sha256$<iterations>$<salt>$<hash>" (salt and hash in
// base64), PBKDF2-HMAC-SHA256 with a random 16-byte salt.
QString HashPassword(const QString &plain);

// True when a stored value is in the hash form above (anything else is a legacy value,
// the string-cipher text of the password).
bool IsPasswordHash(const QString &stored);

enum class PasswordCheck {
    Wrong,
    Right,
    // Right, but stored in the legacy form: the caller replaces it by HashPassword(plain).
    RightLegacy,
};

// Checks a typed password against a stored value (trimmed). A legacy value is deciphered
// with the settings key and compared exactly; one that does not decipher is wrong.
PasswordCheck VerifyPassword(const QString &plain, const QString &stored);

} // namespace bilu
