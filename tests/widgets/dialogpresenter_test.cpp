// The dialog presenter: a real QMessageBox with the system's captions and codes.
#include "services/messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

using namespace bilu;

namespace {

// Presses the button captioned `caption` of the message box once it is shown, and
// records every caption it had.
void pressWhenShown(const QString &caption, QStringList *captions)
{
    // With a zero delay, the lambda runs once the event loop spins, which happens inside the modal
    // box that showMessage opens. It must therefore be scheduled before showMessage blocks.
    QTimer::singleShot(0, [=] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton *b : box->buttons()) {
            captions->append(b->text());
            // The caption must match exactly, accelerator marker such as "(&N)" included. Because
            // the loop keeps going after the click, every caption is still recorded.
            if (b->text() == caption)
                b->click();
        }
    });
}

} // namespace

// Each case has the scheduled press answer the box. It checks the code showMessage returns and the
// captions the box offered.
TEST(MessagePresenter, ShowsChineseButtonsAndReturnsTheirCodes)
{
    const struct { MsgButtons buttons; QString press; int code; QStringList captions; } cases[] = {
        {MsgButtons::Ok, QStringLiteral("确定"), IdOk, {QStringLiteral("确定")}},
        {MsgButtons::YesNo, QStringLiteral("否(&N)"), IdNo, {QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")}},
        {MsgButtons::YesNo, QStringLiteral("是(&Y)"), IdYes, {QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")}},
        {MsgButtons::RetryCancel, QStringLiteral("取消"), IdCancel, {QStringLiteral("重试(&R)"), QStringLiteral("取消")}},
    };
    for (const auto &c : cases) {
        QStringList captions;
        pressWhenShown(c.press, &captions);
        MessageRequest request;
        request.caption = QStringLiteral("提示");
        request.text = QStringLiteral("是否退出？");
        request.buttons = c.buttons;
        EXPECT_EQ(showMessage(request), c.code) << c.press.toStdString();
        // Both lists are sorted, so captions are compared as a set, whatever order the box lays
        // its buttons out in.
        captions.sort();
        QStringList expected = c.captions;
        expected.sort();
        EXPECT_EQ(captions, expected);
    }
}
