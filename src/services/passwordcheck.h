#pragma once

#include "core/password.h"

#include <QString>

#include <optional>

namespace bilu {

// A typed password against a stored one, as the login, the lock screen and the password
// change check it: nothing, after message 26 with the reason, when it cannot be checked
// (libcrypto cannot be loaded).
std::optional<PasswordCheck> CheckTypedPassword(const QString &typed, const QString &stored);

} // namespace bilu
