/*
 * Builds the lock dialog and the password-change dialog on ToolForm's grid and wires their buttons
 * to the checks in ownpassword. The lock form keeps m_unlock at -1 until CheckUnlockPassword
 * succeeds. After that, closeEvent lets the window go without asking; before it, closing asks
 * whether to end the program. The change form passes its three fields to ChangeOwnPassword and
 * moves focus to the field the result points at.
 */
#include "tools/passwordwindows.h"

#include "tools/ownpassword.h"

#include "services/messages.h"
#include "services/session.h"
#include "widgets/programend.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bilu {

SystemLockForm::SystemLockForm(QWidget *parent) : ToolForm(QStringLiteral("计算机系统已被锁定"), QSize(436, 301), parent)
{
    setObjectName(QStringLiteral("frmXTSD"));
    const SessionState &s = Session();
    QLabel *notice = addLabel(QStringLiteral("本系统正在使用中，且已被锁定。"), 0, 0, 2);
    notice->setAlignment(Qt::AlignCenter);
    // The user's number and name are read once, when the form is built.
    lblUser = addLabel(QStringLiteral("本系统只能由 [  ") + s.CurrentUserNo + QStringLiteral(" \\ ") + s.CurrentUserName
                           + QStringLiteral(" ]  解除锁定"),
                       1, 0, 2);
    lblUser->setObjectName(QStringLiteral("lblUser"));
    lblUser->setAlignment(Qt::AlignCenter);
    edtUserNo = addEdit(QStringLiteral("edtUserNo"), QStringLiteral("用户名:"), 2);
    edtUserNo->setText(s.CurrentUserNo);
    // The field shows the session's number and cannot be edited: only the password is typed.
    edtUserNo->setEnabled(false);
    edtPass = addEdit(QStringLiteral("edtPass"), QStringLiteral("密  码:"), 3, QLineEdit::Password);
    btnLogin = flatButton(QStringLiteral("btnLogin"), QStringLiteral("登录&E"));
    btnQuit1 = flatButton(QStringLiteral("btnQuit1"), QStringLiteral("退出(&E)"));
    addButtonRow(4, 2, {btnLogin, btnQuit1});
    edtPass->setFocus();

    connect(btnLogin, &QPushButton::clicked, this, &SystemLockForm::btnLogin1Click);
    connect(btnQuit1, &QPushButton::clicked, this, &SystemLockForm::btnQuitClick);
}

void SystemLockForm::btnLogin1Click()
{
    // The check always runs against the network edition. On any result but Unlocked the dialog
    // stays, and the password is selected so that the next typing replaces it.
    if (CheckUnlockPassword(Edition::network(), edtPass->text()) != UnlockResult::Unlocked) {
        edtPass->setFocus();
        edtPass->selectAll();
        return;
    }
    // Once this is 0, unlockState reports unlocked and closeEvent passes any later close without
    // asking.
    m_unlock = 0;
    accept(); // no question: work goes on where it stopped
}

// The open windows that hold work ask first; one kept open keeps the station locked.
void SystemLockForm::btnQuitClick()
{
    // If EndProgramOnRequest returns false because a window stayed open, the dialog stays and the
    // station remains locked.
    m_unlock = -1;
    if (EndProgramOnRequest())
        done(QDialog::Rejected);
}

void SystemLockForm::closeEvent(QCloseEvent *event)
{
    if (m_unlock == 0) {
        event->accept();
        return;
    }
    // Short-circuit order: EndProgramOnRequest runs only after OK. Cancel, or a window kept open
    // by its own question, ignores the close.
    if (!ConfirmOkCancel(QStringLiteral("您确定要退出本系统吗？"), this) || !EndProgramOnRequest()) {
        event->ignore();
        return;
    }
    event->accept();
}

PasswordChangeForm::PasswordChangeForm(const Edition &edition, QWidget *parent)
    : ToolForm(QStringLiteral("更改密码"), QSize(406, 304), parent), m_edition(edition)
{
    // The object name differs between the network edition and any other.
    setObjectName(edition.isNetwork() ? QStringLiteral("frmMMXG") : QStringLiteral("frmMMXG_bd"));
    edtOldPass = addEdit(QStringLiteral("edtOldPass"), QStringLiteral("旧密码："), 0, QLineEdit::Password);
    edtNewPass = addEdit(QStringLiteral("edtNewPass"), QStringLiteral("新密码："), 1, QLineEdit::Password);
    edtConfirmPass = addEdit(QStringLiteral("edtConfirmPass"), QStringLiteral("确认新密码："), 2, QLineEdit::Password);
    btnLogin = flatButton(QStringLiteral("btnLogin"), QStringLiteral("确定(&O)"));
    btnQuit1 = flatButton(QStringLiteral("btnQuit1"), QStringLiteral("退出(&E)"));
    addButtonRow(3, 2, {btnLogin, btnQuit1});
    edtOldPass->setFocus();

    connect(btnLogin, &QPushButton::clicked, this, &PasswordChangeForm::btnOKClick);
    // 退出 only closes the window; nothing is checked or stored.
    connect(btnQuit1, &QPushButton::clicked, this, &QWidget::close);
}

void PasswordChangeForm::btnOKClick()
{
    // Each failure moves focus to the field at fault. A read failure goes back to the old
    // password.
    switch (ChangeOwnPassword(m_edition, edtOldPass->text(), edtNewPass->text(), edtConfirmPass->text())) {
    case PasswordChange::EmptyOld:
    case PasswordChange::WrongOld:
    case PasswordChange::ReadFailed: edtOldPass->setFocus(); return;
    case PasswordChange::EmptyNew:
    case PasswordChange::Mismatch: edtNewPass->setFocus(); return;
    case PasswordChange::EmptyConfirm: edtConfirmPass->setFocus(); return;
    case PasswordChange::Changed:
    // ChangeOwnPassword has already shown its message in both cases. After WriteFailed the old
    // password still holds.
    case PasswordChange::WriteFailed: close(); return;
    }
}

} // namespace bilu
