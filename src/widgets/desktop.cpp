/*
 * Provides the default desktop opener and program starter, each replaceable through a global
 * pointer that falls back to the built-in system object while null. Two helpers go through them.
 */
#include "widgets/desktop.h"

#include "services/showmsg.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>

namespace bilu {
namespace {

class SystemOpener final : public DesktopOpener
{
public:
    bool openFile(const QString &path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
};

class SystemStarter final : public ProgramStarter
{
public:
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
};

SystemOpener g_systemOpener;
DesktopOpener *g_opener = nullptr;
SystemStarter g_systemStarter;
ProgramStarter *g_starter = nullptr;

} // namespace

DesktopOpener &desktopOpener()
{
    // A null pointer, the starting state, selects the system opener.
    return g_opener ? *g_opener : g_systemOpener;
}

void setDesktopOpener(DesktopOpener *opener)
{
    g_opener = opener;
}

ProgramStarter &programStarter()
{
    return g_starter ? *g_starter : g_systemStarter;
}

void setProgramStarter(ProgramStarter *starter)
{
    g_starter = starter;
}

void OpenExportedFile(const QString &path, QWidget *parent)
{
    // If the hand-over fails, the officer is told where the file is, with native separators.
    if (!desktopOpener().openFile(path))
        ShowMsg(24, QStringLiteral("文件已导出到：%1\n本机没有可以打开此文件的程序。").arg(QDir::toNativeSeparators(path)), 0,
                parent);
}

bool OpenInTextEditor(const QString &path)
{
    // xdg-open picks the program, so which editor opens depends on the desktop.
    return programStarter().startDetached(QStringLiteral("xdg-open"), {path});
}

} // namespace bilu
