#pragma once

#include <QString>

class QWidget;

namespace bilu {

// Every message box of the system goes through the presenter below, so that tests can
// read what was shown and script the answer.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgIcon { None, Information, Question, Warning, Stop };

// The button codes callers compare results with.
enum MsgResult : int { IdOk = 1, IdCancel = 2, IdAbort = 3, IdRetry = 4, IdIgnore = 5, IdYes = 6, IdNo = 7 };

struct MessageRequest
{
    QString caption;
    QString text;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::Information;
    QWidget *parent = nullptr; // null: the active window
};

class MessagePresenter
{
public:
    virtual ~MessagePresenter() = default;
    // Shows the message modally and returns the code of the button pressed.
    virtual int present(const MessageRequest &request) = 0;
};

// The presenter in use: the installed one, else the default (message boxes once the widgets
// layer's InstallDialogPresenter ran, stderr and the first button's answer before).
MessagePresenter &messagePresenter();
// Installs a presenter (not owned); null restores the default.
void setMessagePresenter(MessagePresenter *presenter);
// Sets the default presenter (not owned); null makes it stderr again.
void setDefaultMessagePresenter(MessagePresenter *presenter);

int showMessage(const MessageRequest &request);

// The answer of a box's first button: what a box without a user gives.
int defaultAnswer(MsgButtons buttons);

// A notice with one OK button under the caption "提示".
void ShowNotice(const QString &text, MsgIcon icon = MsgIcon::Information, QWidget *parent = nullptr);

// A question with OK and Cancel under the caption "提示" (information icon); true for OK.
bool ConfirmOkCancel(const QString &text, QWidget *parent = nullptr);

// The platform's plain message dialog: the application's title as caption, one OK button.
void showPlainMessage(const QString &text, QWidget *parent = nullptr);

} // namespace bilu
