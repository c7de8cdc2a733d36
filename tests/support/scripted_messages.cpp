/*
 * Stands in for the message presenter: each message is recorded, then answered with the next
 * queued code, or with defaultAnswer of its buttons once the queue is empty.
 */
#include "support/scripted_messages.h"

namespace bilu::test {

ScriptedMessages::ScriptedMessages() : m_previous(&messagePresenter())
{
    setMessagePresenter(this);
}

ScriptedMessages::~ScriptedMessages()
{
    setMessagePresenter(nullptr);
}

int ScriptedMessages::present(const MessageRequest &request)
{
    m_shown.append(request);
    if (!m_answers.empty()) {
        const int code = m_answers.front();
        m_answers.pop_front();
        return code;
    }
    return defaultAnswer(request.buttons);
}

QStringList ScriptedMessages::texts() const
{
    // The texts come out in the order of shown(), oldest first.
    QStringList result;
    for (const MessageRequest &r : m_shown)
        result.append(r.text);
    return result;
}

} // namespace bilu::test
