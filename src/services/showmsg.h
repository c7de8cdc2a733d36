#pragma once

#include "services/messages.h"

#include <QList>
#include <QString>

class QWidget;

namespace bilu {

// One entry of the numbered message table: a format with at most one "%s", and the
// box's buttons and icon.
struct MessageTableEntry
{
    QString format;
    MsgButtons buttons;
    MsgIcon icon;
};

// The 29 entries, index 0 holding message 1.
const QList<MessageTableEntry> &MessageTable();

// Shows numbered message index (1..29) with the caller's text in place of "%s", caption
// "提示", and the table's buttons and icon whatever style the caller passes. Returns the
// code of the button pressed (IdOk, IdCancel, IdRetry, IdYes, IdNo). The common ones:
// 1 "%s不允许为空，请输入!", 24 notice, 25 yes/no question, 26 "连接服务器失败，错误原因：%s".
int ShowMsg(int index, const QString &text = QString(), int style = 0, QWidget *parent = nullptr);

// The text ShowMsg shows for an index (the format with the text put in).
QString MessageText(int index, const QString &text);

} // namespace bilu
