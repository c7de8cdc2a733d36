/*
 * Checks ShowMsg's table of 29 message formats. The shown text, buttons and icon all come from the
 * table entry chosen by the index, whatever flags the caller passes. test::ScriptedMessages
 * records each request and returns queued answers, so no dialog opens.
 */
#include "services/showmsg.h"

#include "support/scripted_messages.h"

#include <gtest/gtest.h>

using namespace bilu;

TEST(ShowMsg, TableHasTwentyNineEntriesWithAtMostOnePlaceholder)
{
    ASSERT_EQ(MessageTable().size(), 29);
    int without = 0;
    for (const MessageTableEntry &e : MessageTable()) {
        // One placeholder at most means every entry takes at most one piece of caller text.
        EXPECT_LE(e.format.count(QLatin1String("%s")), 1) << e.format.toStdString();
        without += e.format.contains(QLatin1String("%s")) ? 0 : 1;
    }
    // The five entries without "%s" ignore the caller's text, as index 5 does below.
    EXPECT_EQ(without, 5);
}

TEST(ShowMsg, ShowsTheTablesTextButtonsAndIconWhateverTheCallerAsks)
{
    struct Case
    {
        int index;
        QString text;
        QString shown;
        MsgButtons buttons;
        MsgIcon icon;
    };
    // Index 1 inserts the caller's text at "%s", index 5 drops it, and index 16 shows its fixed
    // text even when the caller passes an empty string.
    const QList<Case> cases = {
        {1, QStringLiteral("姓名"), QStringLiteral("姓名不允许为空，请输入!"), MsgButtons::Ok, MsgIcon::Information},
        {24, QStringLiteral("保存成功！"), QStringLiteral("保存成功！"), MsgButtons::Ok, MsgIcon::Information},
        {25, QStringLiteral("确定删除吗？"), QStringLiteral("确定删除吗？"), MsgButtons::YesNo, MsgIcon::Question},
        {26, QStringLiteral("请安装WPS或Office"), QStringLiteral("连接服务器失败，错误原因：请安装WPS或Office"),
         MsgButtons::Ok, MsgIcon::Information},
        {5, QStringLiteral("ignored"), QStringLiteral("是否保存当前输入的数据?"), MsgButtons::YesNo, MsgIcon::Question},
        {16, QString(), QStringLiteral("非法用户，退出系统"), MsgButtons::Ok, MsgIcon::Stop},
        {29, QStringLiteral("重试？"), QStringLiteral("重试？"), MsgButtons::RetryCancel, MsgIcon::Question},
        // A "%1" in the caller's text is text, not a placeholder.
        {24, QStringLiteral("%1 %s"), QStringLiteral("%1 %s"), MsgButtons::Ok, MsgIcon::Information},
    };
    test::ScriptedMessages messages;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        ShowMsg(c.index, c.text, /*OK and Cancel, question:*/ 0x21);
        // Each call appends one request, so back() is the message that was just shown.
        const MessageRequest &shown = messages.shown().back();
        EXPECT_EQ(shown.caption, QStringLiteral("提示"));
        EXPECT_EQ(shown.text, c.shown);
        EXPECT_EQ(shown.buttons, c.buttons);
        EXPECT_EQ(shown.icon, c.icon);
    }
}

TEST(ShowMsg, ReturnsThePressedButtonsCode)
{
    test::ScriptedMessages messages;
    // Answers are used in the order they are queued, one per call.
    messages.answer(IdYes);
    messages.answer(IdNo);
    messages.answer(IdCancel);
    // IdYes comes back as 6, IdNo as 7 and IdCancel as 2.
    EXPECT_EQ(ShowMsg(25, QStringLiteral("继续？")), 6);
    EXPECT_EQ(ShowMsg(25, QStringLiteral("继续？")), 7);
    EXPECT_EQ(ShowMsg(29, QStringLiteral("重试？")), 2);
    // No answer is left in the queue for this call, and the Ok-only message still returns 1.
    EXPECT_EQ(ShowMsg(1, QStringLiteral("x")), 1);
}
