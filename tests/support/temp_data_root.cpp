/*
 * Points BILU_HOME at a new temporary folder while the object lives and offers byte and GBK text
 * helpers for files under it; the constructor saves the old value and the destructor puts it back.
 */
#include "support/temp_data_root.h"

#include "core/gbk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace bilu::test {

TempDataRoot::TempDataRoot()
    : m_previous(qgetenv("BILU_HOME")), m_hadPrevious(qEnvironmentVariableIsSet("BILU_HOME"))
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary data root");
    qputenv("BILU_HOME", QFile::encodeName(m_dir.path()));
}

TempDataRoot::~TempDataRoot()
{
    if (m_hadPrevious)
        qputenv("BILU_HOME", m_previous);
    else
        qunsetenv("BILU_HOME");
}

QString TempDataRoot::path() const
{
    return m_dir.path() + QLatin1Char('/');
}

QString TempDataRoot::file(const QString &relative) const
{
    return path() + relative;
}

void TempDataRoot::writeBytes(const QString &relative, const QByteArray &bytes) const
{
    const QString target = file(relative);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile f(target);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
}

void TempDataRoot::writeGbkText(const QString &relative, const QString &text) const
{
    // Encoding comes first, then each LF byte becomes CR LF.
    writeBytes(relative, Gbk::encode(text).replace("\n", "\r\n"));
}

QByteArray TempDataRoot::readBytes(const QString &relative) const
{
    QFile f(file(relative));
    // A missing or unreadable file reads as empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace bilu::test
