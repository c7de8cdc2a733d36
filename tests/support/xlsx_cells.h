#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace bilu::test {

// The cells of the first worksheet of an .xlsx file as text, row by row, every row as
// wide as the widest (missing cells are empty text), read back with unzip and an XML
// reader. Throws std::runtime_error when the file cannot be read.
QList<QStringList> readXlsxCells(const QString &path);

} // namespace bilu::test
