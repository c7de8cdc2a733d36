#pragma once

#include <QChar>
#include <QString>

// A fixed-content item is one line of the layout's item file: a show flag, an optional
// alignment letter, a caption, a braced value template with report variables in square
// brackets, a suffix and, after the first "-", the width of the value field. These parsers
// take it apart; none of them fails. Structure characters are found as whole characters.
namespace bilu {

// Which letters the caption and suffix parsers remove: the previews remove S, F, C, L and
// R in either case; the print settings form removes W as well.
enum class ItemLetters { Preview, SettingsForm };

QString ItemBracedText(const QString &value);
QString ItemVarNames(const QString &value);
QString ItemCaption(const QString &value, ItemLetters letters = ItemLetters::Preview);
QString ItemSuffix(const QString &value, ItemLetters letters = ItemLetters::Preview);
QString ItemWidth(const QString &value);

// The show flag: the item's first character ("S" printed by every preview, "W" by the
// inspection, survey and statement previews only, anything else not printed).
QChar ItemFlag(const QString &value);

enum class ItemAlign { Justify, Left, Right, Center };
// The value field's alignment: the item is searched, case-sensitively, for "L", then "R",
// then "C"; the last found wins, none leaves the field justified.
ItemAlign ItemAlignment(const QString &value);

} // namespace bilu
