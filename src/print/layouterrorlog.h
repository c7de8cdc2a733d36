#pragma once

#include <QDate>
#include <QString>

namespace bilu {

// The day file that records the paragraphs a body layout failed on. It lies in the user's
// own folder and only its owner may read it, since it holds record text. Writing is best
// effort: a file another program holds locked, or any write failure, never stops a print.
class LayoutErrorLog
{
public:
    explicit LayoutErrorLog(QString folder);

    // <folder>/yyyy-MM-dd.txt
    QString fileFor(const QDate &day) const;

    // Appends "<date time>[07]<index>-<rest> <message>" and a line break, in GBK.
    void append(int paragraphIndex, const QString &rest, const QString &message) const;

private:
    QString m_folder;
};

} // namespace bilu
