#pragma once

#include "widgets/filedialogs.h"

#include <QList>
#include <QStringList>

#include <deque>

namespace bilu::test {

// Installs itself as the file dialog provider for its lifetime: records every request
// and answers from a script (cancel, i.e. empty text, when the script is empty).
class ScriptedFileDialogs final : public FileDialogProvider
{
public:
    ScriptedFileDialogs();
    ~ScriptedFileDialogs() override;

    // The path the next dialog returns; empty text cancels it.
    void choose(const QString &path) { m_answers.push_back(path); }

    QString saveFileName(const FileDialogRequest &request) override { return answer(request); }
    QString openFileName(const FileDialogRequest &request) override { return answer(request); }
    QString existingDirectory(const FileDialogRequest &request) override { return answer(request); }

    const QList<FileDialogRequest> &requests() const { return m_requests; }

private:
    QString answer(const FileDialogRequest &request);

    FileDialogProvider *m_previous;
    std::deque<QString> m_answers;
    QList<FileDialogRequest> m_requests;
};

} // namespace bilu::test
