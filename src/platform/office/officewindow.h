#pragma once

#include "platform/office/libreoffice.h"

#include <QString>

#include <functional>
#include <memory>

class QProcess;

namespace bilu::office {

// The window a document is edited in: the officer edits and saves the file there, and the
// program reads the file back. Replaceable, so that tests edit without a desktop.
class OfficeWindow
{
public:
    virtual ~OfficeWindow() = default;
    // Shows the file for editing. Raises OfficeUnavailable when no office application is
    // installed, OfficeError when it cannot be started.
    virtual void open(const QString &path) = 0;
    // Ends the editing this window started, saving nothing. Safe to call again.
    virtual void close() = 0;
};

using OfficeWindowFactory = std::function<std::unique_ptr<OfficeWindow>()>;
// The factory the program's editors use; empty gives LibreOfficeWindow. Tests set it.
OfficeWindowFactory &officeWindowFactory();
std::unique_ptr<OfficeWindow> MakeOfficeWindow();

// LibreOffice on the desktop, in a process group of its own with the private editing
// profile (macros disabled). Closing ends that process group.
class LibreOfficeWindow : public OfficeWindow
{
public:
    explicit LibreOfficeWindow(LibreOfficeSettings settings = libreOfficeSettings());
    ~LibreOfficeWindow() override;

    void open(const QString &path) override;
    void close() override;

private:
    LibreOffice m_office;
    std::unique_ptr<QProcess> m_process;
};

} // namespace bilu::office
