#pragma once

#include <QList>
#include <QString>

namespace bilu {

// The kinds of dictionary list: code (zdbh) and name (zdmc). The name is also the
// section of the standalone list files (sys/zdxx.ini) that holds the list.
struct DictionaryKind
{
    QString code;
    QString name;
};

const QList<DictionaryKind> &DictionaryKinds();

// The name of a list code; empty for an unknown code.
QString DictionaryName(const QString &code);

} // namespace bilu
