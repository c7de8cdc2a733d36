#pragma once

// Which of the program's windows the window manager keeps in front (tests under X11).

#include <QList>
#include <QProcess>
#include <QWidget>

namespace bilu::test {

// The window manager's stacking order of the program's windows, bottom first.
inline QList<WId> stacking()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    xprop.waitForFinished(5000);
    const QString out = QString::fromLocal8Bit(xprop.readAllStandardOutput());
    QList<WId> windows;
    for (const QString &id : out.mid(out.indexOf(u'#') + 1).split(u',', Qt::SkipEmptyParts))
        windows << id.trimmed().toULongLong(nullptr, 16);
    return windows;
}

inline bool above(const QWidget *upper, const QWidget *lower)
{
    const QList<WId> order = stacking();
    const qsizetype u = order.indexOf(upper->winId()), l = order.indexOf(lower->winId());
    return u >= 0 && l >= 0 && u > l;
}

} // namespace bilu::test
