#pragma once

#include <QString>
#include <QStringList>

// What an officer reads of a failure a library reported is Chinese and names what failed;
// the library's own words, usually English, go to the log alone.
namespace bilu::test {

// The Latin words left in a message once the names it may carry (file paths and the like)
// and the product and format names Chinese texts use (LibreOffice, Word, docx, ...) are
// taken out: none for a message in Chinese.
QStringList LatinWords(QString message, const QStringList &names = {});

// Collects what is written to the log (qWarning and the like) while it lives, and still
// passes it on.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QString text() const;
};

} // namespace bilu::test
