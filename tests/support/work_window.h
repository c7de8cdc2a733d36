#pragma once

#include "services/messages.h"
#include "widgets/programend.h"

#include <QCloseEvent>
#include <QStringList>
#include <QWidget>

namespace bilu::test {

// A window that holds work and takes its turn when the program ends: with ClosingTurn::Asks
// its close asks as a record editor's does (取消 keeps it open), with Finishes it closes as
// a recording window finishes its work. Each close it is asked for is written to the log.
class WorkWindow : public QWidget
{
public:
    static QString question(const QString &name) { return name + QStringLiteral("：您确定要退出吗？退出前请确认是否保存数据！"); }

    WorkWindow(QString name, ClosingTurn turn, QStringList &log) : m_name(std::move(name)), m_turn(turn), m_log(log)
    {
        CloseAtProgramEnd(this, turn);
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        m_log << m_name;
        if (m_turn == ClosingTurn::Asks && !ConfirmOkCancel(question(m_name), this))
            event->ignore();
        else
            event->accept();
    }

private:
    QString m_name;
    ClosingTurn m_turn;
    QStringList &m_log;
};

} // namespace bilu::test
