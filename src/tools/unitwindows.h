#pragma once

#include "tools/toolform.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace bilu {

// "单位信息设置" (standalone edition): the unit texts of the user's sys/dwsz.ini. Saving
// ends the program, so that the next login loads them (unitsettings.h).
class UnitSettingsForm : public ToolForm
{
    Q_OBJECT

public:
    explicit UnitSettingsForm(QWidget *parent = nullptr);

    void btnSaveClick();

    QLineEdit *edtDWQC = nullptr; // UnitName
    QLineEdit *edtXQMC = nullptr;
    QLineEdit *edtSZMC = nullptr;
    QLineEdit *edtXWDD = nullptr; // AskAddress
    QLineEdit *edtWHJC = nullptr; // FileShort
    QLineEdit *edtDWTT = nullptr; // FileUnit
    QLineEdit *edtXZBH = nullptr; // AdminNo
    QRadioButton *rad1 = nullptr; // with the time (hidden)
    QRadioButton *rad2 = nullptr; // without (hidden)
    QPushButton *btnLogin = nullptr; // 保存(&S)
    QPushButton *btnQuit1 = nullptr; // 退出(&E)
};

// "刻盘文件设置": the path of the disc-burning program, one for every user. Open it with
// ShowDiscBurnerSettings.
class DiscBurnerSettingsForm : public ToolForm
{
    Q_OBJECT

public:
    explicit DiscBurnerSettingsForm(QWidget *parent = nullptr);

    void btnSltClick();  // >>: choose the program
    void btnSaveClick(); // 保存(&S): store it; the window stays open

    QLineEdit *edtWJWZ = nullptr;
    QPushButton *FlatButton2 = nullptr; // >>
    QPushButton *btnKP = nullptr;       // 保存(&S)
    QPushButton *FlatButton1 = nullptr; // 退出(&Q)
};

// Opens the burner settings for the recording lists' one-click burn: the open window
// restored, shown and brought to the front, or a new one without owner, modeless, which
// frees itself when closed.
DiscBurnerSettingsForm *ShowDiscBurnerSettings();

} // namespace bilu
