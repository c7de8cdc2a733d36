/*
 * Captures Qt log output and picks Latin words out of messages. LogCapture installs a handler that
 * appends each message, under a mutex, to one process-wide string. The handler then forwards the
 * message to the handler it replaced, which is put back on destruction.
 */
#include "support/library_messages.h"

#include <QMutex>
#include <QRegularExpression>

namespace bilu::test {
namespace {

QMutex logMutex;
QString logged;
QtMessageHandler previous = nullptr;

void keep(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker lock(&logMutex);
        logged += message + u'\n';
    }
    if (previous)
        previous(type, context, message);
}

} // namespace

QStringList LatinWords(QString message, const QStringList &names)
{
    // Names are removed first, so the letters of a path such as /tmp/a.docx do not count. Single
    // letters never match.
    for (const QString &name : names)
        message.remove(name);
    static const QStringList products = {QStringLiteral("LibreOffice"), QStringLiteral("GStreamer"), QStringLiteral("Word"),
                                         QStringLiteral("WPS"), QStringLiteral("Excel"), QStringLiteral("docx"),
                                         QStringLiteral("doc"), QStringLiteral("wps"), QStringLiteral("XML"),
                                         QStringLiteral("MB")};
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    QStringList out;
    for (auto it = word.globalMatch(message); it.hasNext();) {
        const QString w = it.next().captured();
        if (!products.contains(w))
            out.append(w);
    }
    return out;
}

LogCapture::LogCapture()
{
    QMutexLocker lock(&logMutex);
    logged.clear();
    // Clears the text left by an earlier capture. keep forwards to the handler saved here.
    previous = qInstallMessageHandler(keep);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previous);
    QMutexLocker lock(&logMutex);
    previous = nullptr;
}

QString LogCapture::text() const
{
    QMutexLocker lock(&logMutex);
    return logged;
}

} // namespace bilu::test
