#pragma once

#include <QString>
#include <QStringList>

namespace bilu {

// The twelve Chinese type-size names, smallest first: "小五", "五号", ... "初号".
const QStringList &TypeSizeNames();

// The point size of a Chinese type-size name (小五 10 up to 初号 42) as decimal text; any
// other text gives 16.
QString FontSizeOfName(const QString &name);
// The same as a number.
int pointSizeOfName(const QString &name);
// The size name a stored size stands for: a size name as it is (blanks trimmed), a point
// size of the table ("16") by its name; empty for anything else.
QString TypeSizeNameOf(const QString &stored);

} // namespace bilu
