/*
 * Holds two forms opened from the login window. The connection settings form loads the values in
 * use into its edits; 确定 checks for an empty required field, stores the typed values and asks for
 * a restart, while each 连接测试 opens and closes a check connection and reports the outcome. The
 * update form writes the typed address into SystemInfo and the INI file, starts an UpdateCheck on
 * the information file at that address, and shows one message per outcome when the check's
 * finished signal arrives: current, newer or failed.
 */
#include "tools/connectionwindows.h"

#include "tools/connectionsettings.h"

#include "core/inifile.h"
#include "services/messages.h"
#include "services/showmsg.h"
#include "services/systeminfo.h"
#include "widgets/controllook.h"
#include "widgets/enterfocus.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bilu {
namespace {

} // namespace

ConnectionSettingsForm::ConnectionSettingsForm(QWidget *parent) : ToolForm(QStringLiteral("数据库参数设置"), QSize(396, 360), parent)
{
    setObjectName(QStringLiteral("frmSJLJSZ"));
    SetStayOnTop(this, true);

    serverGroup = new QGroupBox(QStringLiteral("数据库"), this);
    auto *server = new QGridLayout(serverGroup);
    edtTargetIP = AddLabelledEdit(serverGroup, server, QStringLiteral("edtTargetIP"), QStringLiteral("服务器IP："), 0);
    edtTargetSid = AddLabelledEdit(serverGroup, server, QStringLiteral("edtTargetSid"), QStringLiteral("数据库名："), 1);
    edtTargetUser = AddLabelledEdit(serverGroup, server, QStringLiteral("edtTargetUser"), QStringLiteral("用户名："), 2);
    edtTargetPass = AddLabelledEdit(serverGroup, server, QStringLiteral("edtTargetPass"), QStringLiteral("密  码："), 3, QLineEdit::Password);
    chkTLS = new QCheckBox(QStringLiteral("加密连接（TLS）"), serverGroup);
    chkTLS->setObjectName(QStringLiteral("chkTLS"));
    MoveFocusOnEnter(chkTLS);
    server->addWidget(chkTLS, 4, 1);
    edtCAFile = AddLabelledEdit(serverGroup, server, QStringLiteral("edtCAFile"), QStringLiteral("CA证书："), 5);
    edtCAFile->setPlaceholderText(QStringLiteral("空：系统证书"));
    btnCAFile = flatButton(QStringLiteral("btnCAFile"), QStringLiteral(">>"));
    server->addWidget(btnCAFile, 5, 2);
    FlatButton2 = flatButton(QStringLiteral("FlatButton2"), QStringLiteral("连接测试"));
    server->addWidget(FlatButton2, 0, 2);
    grid()->addWidget(serverGroup, 0, 0, 1, 3);

    localGroup = new QGroupBox(QStringLiteral("本地数据库"), this);
    auto *local = new QGridLayout(localGroup);
    edtLclPass = AddLabelledEdit(localGroup, local, QStringLiteral("edtLclPass"), QStringLiteral("密  码："), 0, QLineEdit::Password);
    FlatButton3 = flatButton(QStringLiteral("FlatButton3"), QStringLiteral("连接测试"));
    local->addWidget(FlatButton3, 0, 2);
    grid()->addWidget(localGroup, 1, 0, 1, 3);

    btnLogin = flatButton(QStringLiteral("btnLogin"), QStringLiteral("确定(&O)"));
    FlatButton1 = flatButton(QStringLiteral("FlatButton1"), QStringLiteral("退出(&Q)"));
    addButtonRow(2, 3, {btnLogin, FlatButton1});

    // The edits start from SystemInfo, which a store does not change, so reopening after 确定 in the
    // same run still shows the values in use, not those stored.
    const ConnectionValues current = CurrentConnectionValues();
    edtTargetIP->setText(current.ServerIP);
    edtTargetSid->setText(current.DBName);
    edtTargetUser->setText(current.DBUser);
    edtTargetPass->setText(current.DBUserPass);
    chkTLS->setChecked(current.tls);
    edtCAFile->setText(current.caFile);
    edtLclPass->setText(current.DBPassword);

    connect(btnLogin, &QPushButton::clicked, this, &ConnectionSettingsForm::btnOKClick);
    connect(FlatButton2, &QPushButton::clicked, this, &ConnectionSettingsForm::serverTestClick);
    connect(FlatButton3, &QPushButton::clicked, this, &ConnectionSettingsForm::localTestClick);
    connect(btnCAFile, &QPushButton::clicked, this, &ConnectionSettingsForm::chooseCAFile);
    connect(FlatButton1, &QPushButton::clicked, this, &QWidget::close);
}

ConnectionValues ConnectionSettingsForm::typedValues() const
{
    // Only the CA path is trimmed; the other values go on as typed, spaces included, since
    // FirstMissingValue trims only to test for emptiness.
    return {edtTargetIP->text(),  edtTargetSid->text(), edtTargetUser->text(),         edtTargetPass->text(),
            edtLclPass->text(),   chkTLS->isChecked(),  edtCAFile->text().trimmed()};
}

void ConnectionSettingsForm::btnOKClick()
{
    const ConnectionValues values = typedValues();
    // With everything filled but 用户名, message 1 names 数据库登录用户名 and focus moves to edtTargetUser.
    if (const std::optional<MissingValue> missing = FirstMissingValue(values)) {
        ShowMsg(1, missing->name, 0, this);
        switch (missing->field) {
        case ConnectionField::DBName: edtTargetSid->setFocus(); break;
        case ConnectionField::DBUser: edtTargetUser->setFocus(); break;
        case ConnectionField::DBUserPass: edtTargetPass->setFocus(); break;
        case ConnectionField::DBPassword: edtLclPass->setFocus(); break;
        }
        return;
    }
    QString error;
    if (!StoreConnectionValues(values, &error)) {
        // Message 24 carries either the address reason or the file write failure; the form stays
        // open for correction.
        ShowMsg(24, error, 0, this);
        return;
    }
    // The stored values act only after a restart, hence this notice before closing.
    ShowNotice(QStringLiteral("请重新运行程序!"), MsgIcon::Information, this);
    close();
}

void ConnectionSettingsForm::serverTestClick()
{
    QString error;
    // The typed values are tried, not the stored ones, so settings can be tested before 确定.
    const bool ok = TryServerConnection(typedValues(), &error);
    reportCheck(ok, error, edtTargetIP);
}

void ConnectionSettingsForm::localTestClick()
{
    QString error;
    // The local test ignores the typed password; on failure focus still goes to edtLclPass.
    const bool ok = TryLocalConnection(&error);
    reportCheck(ok, error, edtLclPass);
}

void ConnectionSettingsForm::reportCheck(bool ok, const QString &error, QLineEdit *focusOnFailure)
{
    if (ok) {
        ShowNotice(QStringLiteral("连接成功!"), MsgIcon::Information, this);
        return;
    }
    ShowNotice(QStringLiteral("连接失败!"), MsgIcon::Stop, this);
    // A failure shows two messages: the notice, then message 26 with the reason.
    ShowMsg(26, error, 0, this);
    focusOnFailure->setFocus();
}

void ConnectionSettingsForm::chooseCAFile()
{
    // The filter offers .pem and .crt files first, with all files as a fallback.
    chooseFileInto(edtCAFile, QStringLiteral("选择CA证书"), QStringLiteral("证书文件 (*.pem *.crt);;所有文件 (*)"));
}

UpdateCheckForm::UpdateCheckForm(QWidget *parent) : ToolForm(QStringLiteral("系统更新"), QSize(345, 161), parent)
{
    setObjectName(QStringLiteral("frmXTGX"));
    edtUrl = addEdit(QStringLiteral("edtUrl"), QStringLiteral("文件地址："), 0);
    // The busy label stays hidden until a check starts and is hidden again in checkFinished.
    lblts = addLabel(QStringLiteral("正在处理，请稍后！"), 1, 1);
    lblts->setObjectName(QStringLiteral("lblts"));
    lblts->hide();
    btnUpdate = flatButton(QStringLiteral("btnUpdate"), QStringLiteral("更新"));
    btnOK = flatButton(QStringLiteral("btnOK"), QStringLiteral("关闭"));
    addButtonRow(2, 2, {btnUpdate, btnOK});

    edtUrl->setText(SystemInfo().url);
    m_check = new UpdateCheck(this);
    connect(m_check, &UpdateCheck::finished, this, &UpdateCheckForm::checkFinished);
    connect(btnUpdate, &QPushButton::clicked, this, &UpdateCheckForm::btnUpdateClick);
    connect(btnOK, &QPushButton::clicked, this, &QWidget::close);
}

void UpdateCheckForm::btnUpdateClick()
{
    lblts->show();
    // repaint paints the label at once instead of waiting for the event loop to get to it.
    lblts->repaint();
    const QString address = edtUrl->text().trimmed();
    // SystemInfo takes the new address at once, so the rest of this run sees it too.
    SystemInfo().url = address;
    // UpdateInfoFileAddress derives the information file's address from the typed one; the outcome
    // comes back through checkFinished.
    m_check->start(UpdateInfoFileAddress(address));
    // Stored whatever the check finds.
    WriteIniString(ProgramIniFile(), QStringLiteral("updateURL"), QStringLiteral("url"), address);
}

void UpdateCheckForm::checkFinished(UpdateCheck::Outcome outcome, const UpdateInfo &info, const QString &error)
{
    // Hidden for every outcome, failure included.
    lblts->hide();
    MessageRequest request;
    request.caption = QStringLiteral("系统提示");
    request.parent = this;
    switch (outcome) {
    case UpdateCheck::Outcome::Current:
        request.text = QStringLiteral("没有发现新的版本，您目前已经是最新版本。");
        request.icon = MsgIcon::None;
        break;
    case UpdateCheck::Outcome::Newer:
        // A version "2.1" against a current "2.0" gives "发现新的版本 2.1（当前版本 2.0）。", then the notes on
        // a new line when there are any, then the download address or, without one, the line
        // asking to contact the administrator.
        request.text = QStringLiteral("发现新的版本 %1（当前版本 %2）。").arg(info.version, ProgramVersionNumber());
        if (!info.notes.isEmpty())
            request.text += QLatin1Char('\n') + info.notes;
        request.text += info.download.isEmpty() ? QStringLiteral("\n请与系统管理员联系获取新版本。")
                                                : QStringLiteral("\n请从以下地址获取并安装：\n") + info.download;
        request.icon = MsgIcon::Information;
        break;
    case UpdateCheck::Outcome::Failed:
        request.text = QStringLiteral("检查更新失败：%1").arg(error);
        request.icon = MsgIcon::Warning;
        break;
    }
    // The switch covers all three outcomes, so text and icon are always set before the message is
    // shown.
    showMessage(request);
}

} // namespace bilu
