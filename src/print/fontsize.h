#pragma once

#include <QString>

namespace bilu {

// The point size of a Chinese type-size name (小五 10 up to 初号 42) as decimal text; any
// other text gives 16.
QString FontSizeOfName(const QString &name);
// The same as a number.
int pointSizeOfName(const QString &name);

} // namespace bilu
