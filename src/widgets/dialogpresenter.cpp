#include "widgets/dialogpresenter.h"

#include "services/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace bilu {
namespace {

class DialogPresenter final : public MessagePresenter
{
public:
    int present(const MessageRequest &request) override
    {
        if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
            std::fprintf(stderr, "%s: %s\n", qUtf8Printable(request.caption),
                         qUtf8Printable(request.text));
            return defaultAnswer(request.buttons);
        }
        QWidget *owner = request.parent ? request.parent : QApplication::activeWindow();
        if (!owner)
            owner = QApplication::activeModalWidget();
        QMessageBox box(icon(request.icon), request.caption, request.text, QMessageBox::NoButton, owner);
        struct Choice { QMessageBox::StandardButton button; int code; };
        QList<Choice> choices;
        switch (request.buttons) {
        case MsgButtons::Ok: choices = {{QMessageBox::Ok, IdOk}}; break;
        case MsgButtons::OkCancel: choices = {{QMessageBox::Ok, IdOk}, {QMessageBox::Cancel, IdCancel}}; break;
        case MsgButtons::YesNo: choices = {{QMessageBox::Yes, IdYes}, {QMessageBox::No, IdNo}}; break;
        case MsgButtons::YesNoCancel:
            choices = {{QMessageBox::Yes, IdYes}, {QMessageBox::No, IdNo}, {QMessageBox::Cancel, IdCancel}};
            break;
        case MsgButtons::RetryCancel: choices = {{QMessageBox::Retry, IdRetry}, {QMessageBox::Cancel, IdCancel}}; break;
        }
        for (const Choice &c : choices)
            box.addButton(c.button)->setText(buttonText(c.button));
        box.setDefaultButton(choices.front().button);
        // Once shown at its final size, the box stands in the middle of its window: a window
        // manager's own placement would put it elsewhere, often in a corner of the screen.
        // The inner rectangles count: frame margins that Qt read while the window manager was
        // still framing a window can stay wrong (a frameless editor's frame then measures one
        // pixel at the screen's corner, and its box went half off the screen).
        if (owner) {
            const QPointer<QWidget> window = owner->window();
            QTimer::singleShot(0, &box, [&box, window] {
                if (!window || !window->isVisible())
                    return;
                box.move(window->geometry().center() - QPoint(box.width() / 2, box.height() / 2));
            });
        }
        const int pressed = box.exec();
        for (const Choice &c : choices) {
            if (c.button == pressed)
                return c.code;
        }
        // Closed with Esc or the title bar: the answer of the escape button.
        return choices.size() > 1 ? choices.back().code : choices.front().code;
    }

private:
    static QMessageBox::Icon icon(MsgIcon icon)
    {
        switch (icon) {
        case MsgIcon::None: return QMessageBox::NoIcon;
        case MsgIcon::Information: return QMessageBox::Information;
        case MsgIcon::Question: return QMessageBox::Question;
        case MsgIcon::Warning: return QMessageBox::Warning;
        case MsgIcon::Stop: return QMessageBox::Critical;
        }
        return QMessageBox::NoIcon;
    }

    // The system's own captions, with their access keys, whether Qt's translations are
    // installed or not.
    static QString buttonText(QMessageBox::StandardButton button)
    {
        switch (button) {
        case QMessageBox::Ok: return QStringLiteral("确定");
        case QMessageBox::Cancel: return QStringLiteral("取消");
        case QMessageBox::Yes: return QStringLiteral("是(&Y)");
        case QMessageBox::No: return QStringLiteral("否(&N)");
        case QMessageBox::Retry: return QStringLiteral("重试(&R)");
        default: return QString();
        }
    }
};

DialogPresenter g_dialogPresenter;

} // namespace

void InstallDialogPresenter()
{
    setDefaultMessagePresenter(&g_dialogPresenter);
}

} // namespace bilu
