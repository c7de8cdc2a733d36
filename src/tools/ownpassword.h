#pragma once

#include "services/edition.h"

#include <QString>

namespace bilu {

// The logged-in user's own password, checked against the hash stored in YHXX of the
// edition's database (the session keeps no copy). Typed passwords are trimmed. Each
// function shows its messages and says how it ended.

enum class UnlockResult {
    Unlocked,
    Empty,  // message 1 "密码"
    Wrong,  // "密码不正确"
    Failed, // the stored password could not be read (message 26)
};
// The lock screen's check: the password of the session's user, compared exactly.
UnlockResult CheckUnlockPassword(const Edition &edition, const QString &typed);

enum class PasswordChange {
    Changed,      // stored as a new hash; "密码修改成功!"
    EmptyOld,     // message 1 "旧密码"
    WrongOld,     // "旧密码不正确!"
    EmptyNew,     // message 1 "新密码"
    EmptyConfirm, // message 1 "确认新密码"
    Mismatch,     // "确认新密码与新密码不一致!"
    ReadFailed,   // the stored password could not be read (message 26)
    WriteFailed,  // rolled back, the old password stays; "密码修改失败!"
};
// Replaces the session user's password in the edition's database, in one transaction.
PasswordChange ChangeOwnPassword(const Edition &edition, const QString &oldPassword, const QString &newPassword,
                                 const QString &confirmation);

} // namespace bilu
