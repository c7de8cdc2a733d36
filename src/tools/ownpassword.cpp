/*
 * Checks and changes the session user's own password against the value stored in YHXX. Both public
 * functions trim what was typed and read the stored value through storedPassword. They compare
 * with VerifyPassword and show one message for each way they can end. A change writes the new hash
 * in a transaction, and the update matches on the stored value read just before.
 */
#include "tools/ownpassword.h"

#include "core/password.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "services/messages.h"
#include "services/session.h"
#include "services/showmsg.h"

#include <QDebug>

namespace bilu {
namespace {

// The session user's stored password; none when it cannot be read (message 26 shown).
// A user without a row has an empty stored value, which no password matches.
std::optional<QString> storedPassword(const Edition &edition)
{
    try {
        // Only DbError is caught here; any other exception thrown by the query passes on to the
        // caller.
        return selectValue(edition.connection(), QStringLiteral("SELECT YHMM FROM YHXX WHERE YHBH = ?"),
                           {Session().CurrentUserNo})
            .toString();
    } catch (const DbError &e) {
        ShowMsg(26, e.message());
        return std::nullopt;
    }
}

} // namespace

UnlockResult CheckUnlockPassword(const Edition &edition, const QString &typed)
{
    // Trimming makes " abc " match "abc", and a password typed as only spaces counts as empty.
    const QString password = typed.trimmed();
    if (password.isEmpty()) {
        ShowMsg(1, QStringLiteral("密码"));
        return UnlockResult::Empty;
    }
    const std::optional<QString> stored = storedPassword(edition);
    if (!stored)
        return UnlockResult::Failed;
    // Only PasswordCheck::Wrong refuses; every other result of VerifyPassword unlocks.
    if (VerifyPassword(password, *stored) == PasswordCheck::Wrong) {
        ShowNotice(QStringLiteral("密码不正确"), MsgIcon::Stop);
        return UnlockResult::Wrong;
    }
    return UnlockResult::Unlocked;
}

PasswordChange ChangeOwnPassword(const Edition &edition, const QString &oldPassword, const QString &newPassword,
                                 const QString &confirmation)
{
    const QString oldText = oldPassword.trimmed();
    const QString newText = newPassword.trimmed();
    const QString confirmText = confirmation.trimmed();
    // The old password is checked against the store before the new fields are looked at. So a
    // wrong old password is reported even when both new fields are empty.
    if (oldText.isEmpty()) {
        ShowMsg(1, QStringLiteral("旧密码"));
        return PasswordChange::EmptyOld;
    }
    const std::optional<QString> stored = storedPassword(edition);
    if (!stored)
        return PasswordChange::ReadFailed;
    if (VerifyPassword(oldText, *stored) == PasswordCheck::Wrong) {
        ShowNotice(QStringLiteral("旧密码不正确!"), MsgIcon::Stop);
        return PasswordChange::WrongOld;
    }
    if (newText.isEmpty()) {
        ShowMsg(1, QStringLiteral("新密码"));
        return PasswordChange::EmptyNew;
    }
    if (confirmText.isEmpty()) {
        ShowMsg(1, QStringLiteral("确认新密码"));
        return PasswordChange::EmptyConfirm;
    }
    if (newText != confirmText) {
        ShowNotice(QStringLiteral("确认新密码与新密码不一致!"), MsgIcon::Stop);
        return PasswordChange::Mismatch;
    }
    try {
        const QSqlDatabase db = edition.connection();
        // If anything throws before commit, tx is never committed, and the WriteFailed result
        // promises that the old password stays.
        Transaction tx(db);
        // Keyed by the value just checked, so a change made meanwhile elsewhere is not overwritten.
        const int rows = execCount(db, QStringLiteral("UPDATE YHXX SET YHMM = ? WHERE YHBH = ? AND YHMM = ?"),
                                   {HashPassword(newText), Session().CurrentUserNo, *stored});
        // No row matches when the stored value changed after it was read or the row is gone. More
        // than one matches when YHBH repeats. Both cases become a DbError and end as WriteFailed.
        if (rows != 1)
            throw DbError(QStringLiteral("no account row was changed"));
        tx.commit();
    } catch (const DbError &e) {
        // The database text goes only to the log; the user sees the fixed failure message.
        qWarning().noquote() << "password change failed:" << e.message();
        ShowMsg(24, QStringLiteral("密码修改失败!"));
        return PasswordChange::WriteFailed;
    }
    ShowMsg(24, QStringLiteral("密码修改成功!"));
    return PasswordChange::Changed;
}

} // namespace bilu
