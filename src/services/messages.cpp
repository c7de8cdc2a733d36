/*
 * Routes every message box through one replaceable presenter. showMessage asks messagePresenter,
 * which prefers the installed presenter, then the default one, then the stderr fallback. The
 * helper functions only fill a MessageRequest and, where needed, compare the returned code.
 */
#include "services/messages.h"

#include <QCoreApplication>

#include <cstdio>

namespace bilu {
namespace {

// Without a dialog presenter (a program without widgets) a message goes to stderr and
// gets the answer of its first button.
class StderrPresenter final : public MessagePresenter
{
public:
    int present(const MessageRequest &request) override
    {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(request.caption), qUtf8Printable(request.text));
        return defaultAnswer(request.buttons);
    }
};

// A static object, so messagePresenter always has a reference to return when neither pointer is
// set.
StderrPresenter g_stderrPresenter;
MessagePresenter *g_defaultPresenter = nullptr;
// Neither pointer is owned; setting one to null drops back one level in messagePresenter.
MessagePresenter *g_presenter = nullptr;

} // namespace

MessagePresenter &messagePresenter()
{
    if (g_presenter)
        return *g_presenter;
    return g_defaultPresenter ? *g_defaultPresenter : g_stderrPresenter;
}

void setMessagePresenter(MessagePresenter *presenter)
{
    g_presenter = presenter;
}

void setDefaultMessagePresenter(MessagePresenter *presenter)
{
    g_defaultPresenter = presenter;
}

// Maps each button set to its first button: OkCancel gives IdOk, YesNoCancel gives IdYes,
// RetryCancel gives IdRetry.
int defaultAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel: return IdOk;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return IdYes;
    case MsgButtons::RetryCancel: return IdRetry;
    }
    // Reached only for a value outside the enum.
    return IdOk;
}

int showMessage(const MessageRequest &request)
{
    return messagePresenter().present(request);
}

void showPlainMessage(const QString &text, QWidget *parent)
{
    MessageRequest request;
    request.caption = QCoreApplication::applicationName();
    request.text = text;
    request.buttons = MsgButtons::Ok;
    // No icon here, unlike the Information default that ShowNotice takes.
    request.icon = MsgIcon::None;
    request.parent = parent;
    showMessage(request);
}

void ShowNotice(const QString &text, MsgIcon icon, QWidget *parent)
{
    MessageRequest request;
    request.caption = QStringLiteral("提示");
    request.text = text;
    request.icon = icon;
    request.parent = parent;
    showMessage(request);
}

bool ConfirmOkCancel(const QString &text, QWidget *parent)
{
    MessageRequest request;
    request.caption = QStringLiteral("提示");
    request.text = text;
    request.buttons = MsgButtons::OkCancel;
    request.icon = MsgIcon::Information;
    request.parent = parent;
    // Any code but IdOk, including IdCancel from a scripted presenter, counts as a refusal.
    return showMessage(request) == IdOk;
}

} // namespace bilu
