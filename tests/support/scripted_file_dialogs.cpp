/*
 * Answers every file dialog the code under test opens from a first-in, first-out script of paths,
 * recording each request before it is answered.
 */
#include "support/scripted_file_dialogs.h"

namespace bilu::test {

ScriptedFileDialogs::ScriptedFileDialogs() : m_previous(&fileDialogs())
{
    setFileDialogProvider(this);
}

ScriptedFileDialogs::~ScriptedFileDialogs()
{
    setFileDialogProvider(nullptr);
}

QString ScriptedFileDialogs::answer(const FileDialogRequest &request)
{
    m_requests.append(request);
    // With nothing scripted the answer is empty text, which counts as a cancel.
    if (m_answers.empty())
        return QString();
    const QString path = m_answers.front();
    m_answers.pop_front();
    return path;
}

} // namespace bilu::test
