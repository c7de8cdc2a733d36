#pragma once

#include "tools/toolform.h"
#include "tools/updatecheck.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bilu {

struct ConnectionValues;

// "数据库参数设置", opened from the login window: edits, tries and stores the connection
// values (connectionsettings.h), which take effect at the next start.
class ConnectionSettingsForm : public ToolForm
{
    Q_OBJECT

public:
    explicit ConnectionSettingsForm(QWidget *parent = nullptr);

    void btnOKClick();       // 确定(&O): check, store, ask for a restart, close
    void serverTestClick();  // 连接测试 of the server group
    void localTestClick();   // 连接测试 of the local group
    ConnectionValues typedValues() const;

    QGroupBox *serverGroup = nullptr;
    QLineEdit *edtTargetIP = nullptr;
    QLineEdit *edtTargetSid = nullptr;
    QLineEdit *edtTargetUser = nullptr;
    QLineEdit *edtTargetPass = nullptr;
    QCheckBox *chkTLS = nullptr;
    QLineEdit *edtCAFile = nullptr;
    QPushButton *btnCAFile = nullptr;
    QPushButton *FlatButton2 = nullptr; // server 连接测试
    QGroupBox *localGroup = nullptr;
    QLineEdit *edtLclPass = nullptr;
    QPushButton *FlatButton3 = nullptr; // local 连接测试
    QPushButton *btnLogin = nullptr;    // 确定(&O)
    QPushButton *FlatButton1 = nullptr; // 退出(&Q)

private:
    void reportCheck(bool ok, const QString &error, QLineEdit *focusOnFailure);
    void chooseCAFile();
};

// "系统更新", opened from the login window: stores the update address and checks the
// update information file there for a newer version, which it names with where to get
// it. Nothing is downloaded beyond that file, and nothing is run.
class UpdateCheckForm : public ToolForm
{
    Q_OBJECT

public:
    explicit UpdateCheckForm(QWidget *parent = nullptr);

    void btnUpdateClick();
    UpdateCheck *updateCheck() const { return m_check; }

    QLineEdit *edtUrl = nullptr;
    QPushButton *btnUpdate = nullptr;
    QPushButton *btnOK = nullptr; // 关闭
    QLabel *lblts = nullptr;      // 正在处理，请稍后！

private:
    void checkFinished(UpdateCheck::Outcome outcome, const UpdateInfo &info, const QString &error);

    UpdateCheck *m_check = nullptr;
};

} // namespace bilu
