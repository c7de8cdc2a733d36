#pragma once

#include <QString>
#include <QStringList>

namespace bilu {

// Settings name fonts by their Chinese names (宋体, 仿宋, 黑体, 楷体); on Linux each stands
// for an installed family. The table is <data root>/sys/fontnames.ini, section "Fonts",
// one key per name; the built-in table below holds the same defaults and answers for any
// name the file leaves out or when the file is missing.

// The family to draw and measure a font name with; a name outside the table is taken
// as a family name itself.
QString fontFamilyForName(const QString &name);

// The names font lists offer, in table order (the file's, then built-in ones it lacks).
QStringList fontNameList();

// Forgets the table read so far; the next call reads the file again.
void reloadFontNames();

} // namespace bilu
