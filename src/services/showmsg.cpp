/*
 * Holds the numbered message table and turns a message number plus caller text into a message box.
 * MessageTable builds the rows once and hands out a reference. entry maps a 1-based number to a
 * row, falling back to the plain-notice row. MessageText puts the caller's text in place of the
 * row's first "%s". ShowMsg joins that text with the row's buttons and icon and returns whatever
 * showMessage returns.
 */
#include "services/showmsg.h"

namespace bilu {

const QList<MessageTableEntry> &MessageTable()
{
    using B = MsgButtons;
    using I = MsgIcon;
    // The position of a row, plus one, is the number callers pass, so inserting or removing a row
    // renumbers every later message.
    static const QList<MessageTableEntry> table = {
        {QStringLiteral("%s不允许为空，请输入!"), B::Ok, I::Information},
        {QStringLiteral("%s数据项已经存在，请重新输入!"), B::Ok, I::Information},
        {QStringLiteral("%s数据项已经存在，请重新选择!"), B::Ok, I::Information},
        {QStringLiteral("%s重复，请重新输入"), B::Ok, I::Information},
        {QStringLiteral("是否保存当前输入的数据?"), B::YesNo, I::Question},
        {QStringLiteral("是否确信作废%s"), B::YesNo, I::Question},
        {QStringLiteral("是否确信删除%s"), B::YesNo, I::Question},
        {QStringLiteral("%s不存在，请重新输入"), B::Ok, I::Information},
        {QStringLiteral("%s客户不存在，请重新输入"), B::Ok, I::Information},
        {QStringLiteral("%s供应商不存在，请重新输入"), B::Ok, I::Information},
        {QStringLiteral("%s分类不存在，请重新输入"), B::Ok, I::Information},
        {QStringLiteral("%s不合法，请重新输入"), B::Ok, I::Information},
        {QStringLiteral("%s数据项已经被使用，不能被删除"), B::Ok, I::Information},
        {QStringLiteral("%s不能打开，请退出重试"), B::Ok, I::Information},
        {QStringLiteral("%s用户不存在或口令不正确，请重新输入"), B::Ok, I::Information},
        {QStringLiteral("非法用户，退出系统"), B::Ok, I::Stop},
        {QStringLiteral("您没有该模块的操作权限"), B::Ok, I::Information},
        {QStringLiteral("是否确信注销%s用户吗？"), B::YesNo, I::Question},
        {QStringLiteral("没有选择%s，请选择"), B::Ok, I::Information},
        {QStringLiteral("%s保存成功"), B::Ok, I::Information},
        {QStringLiteral("没有定义分类级别，退出重新安装系统"), B::Ok, I::Information},
        {QStringLiteral("%s必须大于零"), B::Ok, I::Information},
        {QStringLiteral("%s保存不成功，请重新检查数据是否正确"), B::Ok, I::Information},
        {QStringLiteral("%s"), B::Ok, I::Information},
        {QStringLiteral("%s"), B::YesNo, I::Question},
        {QStringLiteral("连接服务器失败，错误原因：%s"), B::Ok, I::Information},
        {QStringLiteral("请输入数字！"), B::Ok, I::Stop},
        {QStringLiteral("%s初始化成功！"), B::Ok, I::Information},
        {QStringLiteral("%s"), B::RetryCancel, I::Question},
    };
    return table;
}

namespace {

// Callers never pass an index outside the table; should one slip through, the caller's
// text is still shown, as a plain notice.
const MessageTableEntry &entry(int index)
{
    const QList<MessageTableEntry> &table = MessageTable();
    // Numbers are 1-based: 1 gives table[0]. Anything outside 1..size, such as 0 or 30, gets
    // table[23]: message 24, the bare "%s" Ok/Information row, so the caller's text still shows
    // unchanged.
    return index >= 1 && index <= table.size() ? table[index - 1] : table[23];
}

} // namespace

QString MessageText(int index, const QString &text)
{
    QString result = entry(index).format;
    // Only the first "%s" is replaced, once, at its position; a "%s" inside the caller's text
    // stays literal. A format with no "%s", such as message 5, drops the text.
    const qsizetype at = result.indexOf(QLatin1String("%s"));
    if (at >= 0)
        result.replace(at, 2, text);
    return result;
}

// The style argument is ignored; the row's buttons and icon are always used.
int ShowMsg(int index, const QString &text, int /*style: the table's style always wins*/, QWidget *parent)
{
    const MessageTableEntry &e = entry(index);
    MessageRequest request;
    request.caption = QStringLiteral("提示");
    request.text = MessageText(index, text);
    request.buttons = e.buttons;
    request.icon = e.icon;
    request.parent = parent;
    return showMessage(request);
}

} // namespace bilu
