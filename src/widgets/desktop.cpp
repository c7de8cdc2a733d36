#include "widgets/desktop.h"

#include <QDesktopServices>
#include <QUrl>

namespace bilu {
namespace {

class SystemOpener final : public DesktopOpener
{
public:
    bool openFile(const QString &path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
};

SystemOpener g_systemOpener;
DesktopOpener *g_opener = nullptr;

} // namespace

DesktopOpener &desktopOpener()
{
    return g_opener ? *g_opener : g_systemOpener;
}

void setDesktopOpener(DesktopOpener *opener)
{
    g_opener = opener;
}

} // namespace bilu
