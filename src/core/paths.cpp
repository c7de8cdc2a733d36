/*
 * Finds the data root from the environment and joins paths with single slashes.
 */
#include "core/paths.h"

#include <QDir>

namespace bilu {

QString ProgramFolder()
{
    QString root = qEnvironmentVariable("BILU_HOME");
    if (root.isEmpty()) {
        QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
        if (xdg.isEmpty())
            xdg = QDir::homePath() + QLatin1String("/.local/share");
        root = xdg + QLatin1String("/bilu");
    }
    // A relative root becomes absolute against the working folder, and cleanPath drops any
    // trailing '/' before one is added back.
    root = QDir::cleanPath(QDir(root).absolutePath());
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root;
}

QString joinPath(const QString &folder, const QString &relative)
{
    if (folder.isEmpty())
        return relative;
    QString a = folder;
    while (a.size() > 1 && a.endsWith(QLatin1Char('/')))
        a.chop(1);
    QString b = relative;
    while (b.startsWith(QLatin1Char('/')))
        b.remove(0, 1);
    // An empty relative part leaves the folder with one trailing '/'.
    return b.isEmpty() ? a + QLatin1Char('/') : a + QLatin1Char('/') + b;
}

} // namespace bilu
