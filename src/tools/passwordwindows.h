#pragma once

#include "tools/toolform.h"

#include "services/edition.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace bilu {

// "计算机系统已被锁定" (network edition): modal over the main window until the logged-in
// user's password is typed again. 退出 ends the program; closing it any other way while
// locked asks whether to end the program. Either way the open windows that hold work ask
// their own questions first, and one kept open keeps the station locked.
class SystemLockForm : public ToolForm
{
    Q_OBJECT

public:
    explicit SystemLockForm(QWidget *parent = nullptr);

    void btnLogin1Click(); // 登录: unlocks with the right password
    void btnQuitClick();   // 退出: ends the program
    // -1 while locked, 0 once the right password was given.
    int unlockState() const { return m_unlock; }

    QLabel *lblUser = nullptr;
    QLineEdit *edtUserNo = nullptr;
    QLineEdit *edtPass = nullptr;
    QPushButton *btnLogin = nullptr;
    QPushButton *btnQuit1 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    int m_unlock = -1;
};

// "更改密码": the logged-in user replaces his own password in his edition's database.
class PasswordChangeForm : public ToolForm
{
    Q_OBJECT

public:
    explicit PasswordChangeForm(const Edition &edition, QWidget *parent = nullptr);

    void btnOKClick();

    QLineEdit *edtOldPass = nullptr;
    QLineEdit *edtNewPass = nullptr;
    QLineEdit *edtConfirmPass = nullptr;
    QPushButton *btnLogin = nullptr; // 确定(&O)
    QPushButton *btnQuit1 = nullptr; // 退出(&E)

private:
    const Edition m_edition;
};

} // namespace bilu
