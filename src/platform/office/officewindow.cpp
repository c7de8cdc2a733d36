/*
 * Opens a document for editing in LibreOffice on the desktop, or in whatever window the test
 * factory supplies, and ends that editing again. Each window holds at most one process: opening
 * ends the previous one first, and closing or destroying the window ends its whole process group.
 */
#include "platform/office/officewindow.h"

#include "core/librarytext.h"
#include "platform/office/officeerror.h"

#include <QProcess>
#include <QUrl>

#include <csignal>
#include <unistd.h>

namespace bilu::office {

OfficeWindowFactory &officeWindowFactory()
{
    static OfficeWindowFactory factory;
    return factory;
}

std::unique_ptr<OfficeWindow> MakeOfficeWindow()
{
    // A set factory is called for each window; otherwise a LibreOfficeWindow with the shared
    // settings is made.
    if (officeWindowFactory())
        return officeWindowFactory()();
    return std::make_unique<LibreOfficeWindow>();
}

LibreOfficeWindow::LibreOfficeWindow(LibreOfficeSettings settings) : m_office(std::move(settings)) {}

LibreOfficeWindow::~LibreOfficeWindow()
{
    close();
}

void LibreOfficeWindow::open(const QString &path)
{
    close();
    const QString soffice = m_office.program();
    if (soffice.isEmpty())
        throw OfficeUnavailable(QStringLiteral("没有安装LibreOffice"));
    const QString profile = m_office.editingProfile();
    m_process = std::make_unique<QProcess>();
    // Output goes to this program's own channels; open waits only until the process has started,
    // not until editing ends.
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    // Its own process group, so that closing ends every process LibreOffice starts.
    m_process->setChildProcessModifier([] { ::setsid(); });
    m_process->start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                               QStringLiteral("--nologo"), QStringLiteral("--norestore"), QStringLiteral("--writer"),
                               path});
    if (!m_process->waitForStarted(30000)) {
        const QString why = m_process->errorString();
        m_process.reset();
        throw WithLibraryText(OfficeError(QStringLiteral("无法启动LibreOffice（%1）").arg(soffice)), why);
    }
}

void LibreOfficeWindow::close()
{
    if (!m_process)
        return;
    // The group first gets SIGTERM and up to 5 s to exit; only then do the group and the process
    // get SIGKILL. A process that has already ended is only released.
    if (m_process->state() != QProcess::NotRunning) {
        const qint64 pid = m_process->processId();
        if (pid > 0)
            ::kill(-pid_t(pid), SIGTERM);
        if (!m_process->waitForFinished(5000)) {
            if (pid > 0)
                ::kill(-pid_t(pid), SIGKILL);
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    m_process.reset();
}

} // namespace bilu::office
