#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace bilu {

// A law as the station's law folder keeps it: an index entry (number = name) and the
// text file "<name>.txt".
struct LawFileEntry
{
    QString number;
    QString name;
    QString text;
};

// Writes laws of one category into the law folder of the data root ("法律法规"), where
// every station's law search reads them: each text as "<name>.txt" (GBK), and each index
// entry under its category's heading "【category name】", after the entries already there
// (a law listed under another heading moves). With a category name the heading is written
// first (in place, or at the end of the index); without one, laws of a category the index
// has no heading for go to the end. Returns the numbers or
// names refused because they cannot be an index key or a file name (nothing is written
// for those); raises FileError when a file cannot be written.
QStringList StoreLawsInFolder(const QString &categoryCode, const QString &categoryName, const QList<LawFileEntry> &laws);

} // namespace bilu
