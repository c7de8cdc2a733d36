/*
 * Turns an Error raised by VerifyPassword into message 26 and an empty result.
 */
#include "services/passwordcheck.h"

#include "core/error.h"
#include "services/showmsg.h"

namespace bilu {

std::optional<PasswordCheck> CheckTypedPassword(const QString &typed, const QString &stored)
{
    try {
        return VerifyPassword(typed, stored);
    } catch (const Error &e) {
        ShowMsg(26, e.message());
        return std::nullopt;
    }
}

} // namespace bilu
