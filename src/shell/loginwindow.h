#pragma once

#include "shell/login.h"
#include "widgets/skinwindow.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bilu {

// The login window: user number and password, "记住账号", and the login button. The
// edition of the login follows the stored login type ("离线使用" stays hidden). It ends
// with Accepted after a successful login, which has set LoginType and filled the
// session; closing it ends the program.
class LoginWindow : public TSkinForm
{
    Q_OBJECT

public:
    explicit LoginWindow(QWidget *parent = nullptr);

    // Starts decoding the window's picture ahead of it (PrepareSkinPicture).
    static void Prepare();

    // Runs one login attempt as the login button does.
    void btnLoginClick();
    LoginResult lastResult() const { return m_lastResult; }

    QLineEdit *edtUserNo = nullptr;
    QLineEdit *edtPass = nullptr;
    QCheckBox *chkJZZH = nullptr; // 记住账号
    QCheckBox *chkLX = nullptr;   // 离线使用, never shown
    QPushButton *btnLogin = nullptr;
    QLabel *lblTS = nullptr;  // progress of the upload of standalone records
    QLabel *Label4 = nullptr; // version; opens the system update
    QLabel *Label3 = nullptr; // support line; opens the connection settings
    QLabel *Label6 = nullptr; // second support line

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openFromLabel(const QString &screen);

    LoginResult m_lastResult = LoginResult::Failed;
};

} // namespace bilu
