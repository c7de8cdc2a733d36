#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace bilu {

// Shows a text file (UTF-8, else GBK) in a read-only window of the program's own, when
// the desktop has no program for it (the help text). The window is modeless and frees
// itself on closing. Null when the file cannot be read.
QDialog *ShowTextFileWindow(const QString &path, const QString &title, QWidget *parent);

} // namespace bilu
