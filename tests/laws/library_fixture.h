#pragma once

#include "laws/lawlibrary.h"

#include "support/temp_data_root.h"

#include <QList>
#include <QString>

#include <utility>

namespace bilu::test {

using Entries = QList<std::pair<QString, QString>>;

// A library folder as a Windows installation leaves it: the index and the texts in GBK
// with CR LF line ends.
inline void writeIndex(const TempDataRoot &root, const LawLibrary &library, const Entries &entries)
{
    QString ini = QLatin1Char('[') + library.section + QStringLiteral("]\n");
    for (const auto &[key, value] : entries)
        ini += key + QLatin1Char('=') + value + QLatin1Char('\n');
    root.writeGbkText(library.folderName + QStringLiteral("/zdxx.ini"), ini);
}

inline void writeText(const TempDataRoot &root, const LawLibrary &library, const QString &name, const QString &text)
{
    root.writeGbkText(library.folderName + QLatin1Char('/') + name + QStringLiteral(".txt"), text);
}

} // namespace bilu::test
