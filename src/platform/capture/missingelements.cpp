/*
 * Builds one message from a fixed heading and each element with its package, joined by an
 * enumeration comma; an empty list leaves the heading alone.
 */
#include "platform/capture/capturesystem.h"

#include <QStringList>

namespace bilu {

QString MissingCaptureElementsText(const QList<MissingCaptureElement> &missing)
{
    QStringList parts;
    for (const auto &m : missing)
        parts.append(QStringLiteral("%1（Debian软件包 %2）").arg(m.element, m.package));
    return QStringLiteral("缺少GStreamer组件：") + parts.join(QStringLiteral("、"));
}

} // namespace bilu
