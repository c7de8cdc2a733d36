#pragma once

#include "services/edition.h"

#include <QString>

#include <functional>

namespace bilu {

// How a login attempt ended. Every ending but LoggedIn has shown its message.
enum class LoginResult {
    LoggedIn,
    EmptyUserNo,   // "用户编号不允许为空，请输入!"
    EmptyPassword, // "用户密码不允许为空，请输入!"
    UnknownUser,   // no valid account of that number (network: or without its department)
    WrongPassword,
    UnusableUserNo, // a number that cannot name the user's folder
    Failed,         // the user table could not be read, or a later step failed
};

// Progress texts of the upload of standalone records ("数据上传中...", "数据上传完毕...").
using ProgressText = std::function<void(const QString &)>;

// One login attempt in the edition, with the number and password as typed (both are
// trimmed). The account must be valid (network: with its department row) and the
// password must match the stored hash; a stored legacy value that matches is rewritten
// as a hash. Then the session is filled (network: UnitInfo from the department), the
// user's settings are loaded (network: from the server, then synchronised; standalone:
// from the user's folder), the login is logged, the user's working folders are made, and
// in the network edition the user's standalone records are uploaded when SJSC is "1".
LoginResult LoginUser(const Edition &edition, const QString &typedUserNo, const QString &typedPassword,
                      const ProgressText &progress = {});

// Writes section "Login" of the program INI file after an attempt, successful or not:
// "type" the login type, "UserNo" the number as typed when it is to be remembered, else
// empty text.
void RememberLogin(const QString &loginType, const QString &typedUserNo, bool rememberUserNo);
// Writes only "type" of section "Login": the edition of the next login. False when the
// program INI file cannot be written.
bool StoreLoginType(const QString &loginType);

} // namespace bilu
