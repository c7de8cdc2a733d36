#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace bilu::test {

// A fresh, empty data root for one test: points BILU_HOME at a temporary folder and
// restores the previous value afterwards.
class TempDataRoot
{
public:
    TempDataRoot();
    ~TempDataRoot();

    // The root, ending with '/'.
    QString path() const;
    QString file(const QString &relative) const;
    // Writes raw bytes to a file under the root, creating folders.
    void writeBytes(const QString &relative, const QByteArray &bytes) const;
    // Writes text as a Windows program writes an INI file: GBK bytes, CRLF line ends.
    void writeGbkText(const QString &relative, const QString &text) const;
    QByteArray readBytes(const QString &relative) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious;
};

} // namespace bilu::test
