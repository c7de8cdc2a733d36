// Password change of both editions and the lock screen, against the stored hashes.
#include "tools/passwordwindows.h"

#include "shell/login.h"
#include "shell/login_world.h"

#include "core/password.h"
#include "services/showmsg.h"

#include "support/recorded_exit.h"
#include "support/work_window.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace bilu;

namespace {

const QString UserNo = QStringLiteral("0101");

// Reads the stored YHMM value of user 0101, which holds a hash and not the typed password.
QString stored(const LoginWorld &world)
{
    return world.text(QStringLiteral("SELECT YHMM FROM YHXX WHERE YHBH = ?"), {UserNo});
}

} // namespace

class PasswordChangeTest : public ::testing::TestWithParam<EditionKind>
{
protected:
    void SetUp() override
    {
        world.addUser(UserNo, QStringLiteral("李明"), QStringLiteral("Old-Pw1"));
        Session().CurrentUserNo = UserNo;
        Session().CurrentUserName = QStringLiteral("李明");
    }

    std::unique_ptr<PasswordChangeForm> form() const
    {
        // A change window of the edition the parameter chose.
        return world.network() ? std::make_unique<PasswordChangeForm>(Edition::network()) : std::make_unique<PasswordChangeForm>(Edition::standalone());
    }

    LoginWorld world{GetParam()};
};

TEST_P(PasswordChangeTest, EachRefusedInputKeepsTheWindowAndThePassword)
{
    const QString before = stored(world);
    struct Case
    {
        QString oldPassword, newPassword, confirmation;
        QString message;
        // A pointer to a member, so a case can name its field before any window exists.
        QLineEdit *PasswordChangeForm::*focus;
    };
    // Each case passes the checks before it and fails exactly one. "old-pw1" differs from the real
    // password only in letter case and is refused as wrong. A new password of blanks counts as
    // empty, and a mismatch puts the focus on the new password.
    const QList<Case> cases = {
        {QString(), QStringLiteral("a"), QStringLiteral("a"), MessageText(1, QStringLiteral("旧密码")), &PasswordChangeForm::edtOldPass},
        {QStringLiteral("old-pw1"), QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("旧密码不正确!"), &PasswordChangeForm::edtOldPass},
        {QStringLiteral("Old-Pw1"), QStringLiteral("  "), QStringLiteral("a"), MessageText(1, QStringLiteral("新密码")), &PasswordChangeForm::edtNewPass},
        {QStringLiteral("Old-Pw1"), QStringLiteral("a"), QString(), MessageText(1, QStringLiteral("确认新密码")),
         &PasswordChangeForm::edtConfirmPass},
        {QStringLiteral("Old-Pw1"), QStringLiteral("New-1"), QStringLiteral("New-2"), QStringLiteral("确认新密码与新密码不一致!"),
         &PasswordChangeForm::edtNewPass},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        world.state.messages.clear();
        // A new window per case, so no text or focus carries over from the previous case.
        const auto window = form();
        window->show();
        window->edtOldPass->setText(c.oldPassword);
        window->edtNewPass->setText(c.newPassword);
        window->edtConfirmPass->setText(c.confirmation);
        window->btnLogin->click();
        EXPECT_EQ(world.state.messages.texts(), QStringList{c.message});
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->focusWidget(), (*window).*c.focus);
    }
    EXPECT_EQ(stored(world), before);
}

TEST_P(PasswordChangeTest, AfterAChangeOnlyTheNewPasswordLogsIn)
{
    const auto window = form();
    window->show();
    // Typed, pasted and typed again; blanks around them are ignored.
    window->edtOldPass->setFocus();
    // The blanks around the typed, pasted and typed-again values must not become part of the
    // password.
    QTest::keyClicks(window->edtOldPass, QStringLiteral(" Old-Pw1 "));
    QApplication::clipboard()->setText(QStringLiteral(" New-Pw2"));
    window->edtNewPass->paste();
    QTest::keyClicks(window->edtConfirmPass, QStringLiteral("New-Pw2  "));
    window->btnLogin->click();
    EXPECT_EQ(world.state.messages.texts(), QStringList{QStringLiteral("密码修改成功!")});
    EXPECT_FALSE(window->isVisible());

    const QString hash = stored(world);
    EXPECT_TRUE(IsPasswordHash(hash));
    EXPECT_EQ(VerifyPassword(QStringLiteral("New-Pw2"), hash), PasswordCheck::Right);
    // Only the network edition has a lock screen to try here; both editions then check the login.
    if (world.network()) {
        SystemLockForm lock;
        lock.show();
        lock.edtPass->setText(QStringLiteral("Old-Pw1"));
        lock.btnLogin->click();
        EXPECT_TRUE(lock.isVisible());
        lock.edtPass->setText(QStringLiteral("New-Pw2"));
        lock.btnLogin->click();
        EXPECT_EQ(lock.unlockState(), 0);
    }
    world.state.messages.clear();
    EXPECT_EQ(LoginUser(world.edition(), UserNo, QStringLiteral("Old-Pw1")), LoginResult::WrongPassword);
    EXPECT_EQ(LoginUser(world.edition(), UserNo, QStringLiteral("New-Pw2")), LoginResult::LoggedIn);
}

INSTANTIATE_TEST_SUITE_P(Editions, PasswordChangeTest, ::testing::Values(EditionKind::Network, EditionKind::Standalone),
                         editionName);

TEST(PasswordChange, AFailedWriteIsReportedAndKeepsTheOldPassword)
{
    LoginWorld world(EditionKind::Standalone);
    world.addUser(UserNo, QStringLiteral("李明"), QStringLiteral("Old-Pw1"));
    Session().CurrentUserNo = UserNo;
    // The trigger refuses every update of YHXX, so writing the new hash fails.
    world.exec(QStringLiteral("CREATE TRIGGER keep_passwords BEFORE UPDATE ON YHXX BEGIN SELECT RAISE(ABORT, 'read only'); END"));
    const QString before = stored(world);
    PasswordChangeForm window(Edition::standalone());
    window.show();
    window.edtOldPass->setText(QStringLiteral("Old-Pw1"));
    window.edtNewPass->setText(QStringLiteral("New-Pw2"));
    window.edtConfirmPass->setText(QStringLiteral("New-Pw2"));
    window.btnLogin->click();
    EXPECT_EQ(world.state.messages.texts(), QStringList{QStringLiteral("密码修改失败!")});
    // The window closes even though the write failed, and the stored hash stays unchanged.
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(stored(world), before);
}

class LockScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world.addUser(UserNo, QStringLiteral("李明"), QStringLiteral("Lock-Pw1"));
        Session().CurrentUserNo = UserNo;
        Session().CurrentUserName = QStringLiteral("李明");
    }

    // The lock screen tests run in the network edition, where a password change above also checks
    // the lock screen.
    LoginWorld world{EditionKind::Network};
    test::RecordedExit exit;
};

TEST_F(LockScreenTest, OnlyTheUsersPasswordUnlocksExactly)
{
    SystemLockForm lock;
    lock.show();
    // The label names the user as number and name, and the user number field cannot be edited.
    EXPECT_EQ(lock.lblUser->text(), QStringLiteral("本系统只能由 [  0101 \\ 李明 ]  解除锁定"));
    EXPECT_EQ(lock.edtUserNo->text(), UserNo);
    EXPECT_FALSE(lock.edtUserNo->isEnabled());
    struct Case
    {
        QString typed;
        QString message;
    };
    // Blanks count as empty. A password with different letter case and a prefix of the real
    // password are both wrong, and each keeps the screen locked with state -1.
    for (const Case &c : {Case{QStringLiteral("   "), MessageText(1, QStringLiteral("密码"))},
                          Case{QStringLiteral("lock-pw1"), QStringLiteral("密码不正确")},
                          Case{QStringLiteral("Lock-Pw"), QStringLiteral("密码不正确")}}) {
        SCOPED_TRACE(c.typed.toStdString());
        world.state.messages.clear();
        lock.edtPass->setText(c.typed);
        lock.btnLogin->click();
        EXPECT_EQ(world.state.messages.texts(), QStringList{c.message});
        EXPECT_TRUE(lock.isVisible());
        EXPECT_EQ(lock.unlockState(), -1);
    }
    world.state.messages.clear();
    // The surrounding blanks are ignored: the screen closes as Accepted with state 0 and asks
    // nothing.
    lock.edtPass->setText(QStringLiteral(" Lock-Pw1 "));
    lock.btnLogin->click();
    EXPECT_FALSE(lock.isVisible());
    EXPECT_EQ(lock.result(), QDialog::Accepted);
    EXPECT_EQ(lock.unlockState(), 0);
    EXPECT_TRUE(world.state.messages.shown().isEmpty()); // no exit question
    EXPECT_FALSE(exit.requested());
}

TEST_F(LockScreenTest, LeavingTheLockScreenEndsTheProgramOrKeepsItLocked)
{
    SystemLockForm lock;
    lock.show();
    world.state.messages.answer(IdCancel);
    // Closing asks whether to quit, and Cancel keeps the lock screen.
    EXPECT_FALSE(lock.close());
    // Esc is no way of closing: it neither asks nor unlocks.
    QTest::keyClick(&lock, Qt::Key_Escape);
    QTest::keyClick(lock.edtPass, Qt::Key_Escape);
    EXPECT_TRUE(lock.isVisible());
    EXPECT_EQ(world.state.messages.texts(), (QStringList{QStringLiteral("您确定要退出本系统吗？")}));
    EXPECT_FALSE(exit.requested());
    world.state.messages.answer(IdOk);
    EXPECT_TRUE(lock.close());
    EXPECT_EQ(exit.codes, QList<int>{0});

    SystemLockForm again;
    again.show();
    // The quit button ends the program without asking, and the screen stays locked with state -1.
    again.btnQuit1->click();
    EXPECT_EQ(exit.codes, (QList<int>{0, 0}));
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(again.unlockState(), -1);
}

// An open window that holds work asks its own question after the lock screen's ending;
// kept open, it keeps the program and the station locked, whichever way the officer left.
TEST_F(LockScreenTest, AWindowThatHoldsWorkAsksAndKeepsTheStationLocked)
{
    QStringList asked;
    test::WorkWindow editor(QStringLiteral("询问"), ClosingTurn::Asks, asked);
    editor.show();
    const QString question = test::WorkWindow::question(QStringLiteral("询问"));
    SystemLockForm lock;
    lock.show();

    // Cancel answers the work window's question raised by the quit button. Then OK answers the
    // quit question and Cancel the work window's question on close.
    world.state.messages.answer(IdCancel);
    lock.btnQuit1->click();
    world.state.messages.answer(IdOk);
    world.state.messages.answer(IdCancel);
    EXPECT_FALSE(lock.close());
    // The quit button goes straight to the work window, while close asks the quit question first.
    EXPECT_EQ(world.state.messages.texts(), (QStringList{question, QStringLiteral("您确定要退出本系统吗？"), question}));
    EXPECT_TRUE(lock.isVisible());
    EXPECT_EQ(lock.unlockState(), -1);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_FALSE(exit.requested());

    // Once the work window agrees, the quit button closes it and the lock screen and ends the
    // program with code 0.
    world.state.messages.answer(IdOk);
    lock.btnQuit1->click();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_FALSE(lock.isVisible());
    EXPECT_EQ(exit.codes, QList<int>{0});
}
