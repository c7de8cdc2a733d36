#pragma once

#include "services/messages.h"

#include <QList>

#include <deque>

namespace bilu::test {

// Installs itself as the message presenter for its lifetime: records every message
// and answers from a script (the first button's code when the script is empty).
class ScriptedMessages final : public MessagePresenter
{
public:
    ScriptedMessages();
    ~ScriptedMessages() override;

    void answer(int code) { m_answers.push_back(code); }
    int present(const MessageRequest &request) override;

    const QList<MessageRequest> &shown() const { return m_shown; }
    QStringList texts() const;
    QString lastText() const { return m_shown.isEmpty() ? QString() : m_shown.back().text; }
    void clear() { m_shown.clear(); }

private:
    MessagePresenter *m_previous;
    std::deque<int> m_answers;
    QList<MessageRequest> m_shown;
};

} // namespace bilu::test
