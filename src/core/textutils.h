#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace bilu {

// The pieces between occurrences of the separator, in order, without empty pieces. The
// separator is matched on whole characters only (never across a Chinese character's
// bytes). An empty separator gives the text itself.
QStringList SplitString(const QString &text, const QString &separator);

// The pieces between occurrences of the separator, empty ones included, and always the
// rest after the last separator: "a//b/" on "/" gives a, "", b, "". An empty text gives
// one empty piece; an empty separator gives the text itself.
QStringList SplitWide(const QString &text, const QString &separator);

// The value rounded to that many decimal places, halves away from zero, after it is
// written with 15 significant digits (so 1.005 rounds to 1.01 as it reads). A result of
// zero is 0 whatever the sign; negative digits count as 0; infinities and NaN are kept.
double RoundToDigits(int digits, double value);

// The text of an age (any mode but "0") or a span (mode "0") between two moments, in
// whole years of 365.25 days and further whole months of 30.4375 days; see the .cpp.
// The age counts a started year ("34岁" at 33 years and 9 months); the span writes the
// months plus one ("1年3月" for 1 year and 2 months). Empty under one whole month.
QString AgeOrDurationText(const QString &mode, const QDateTime &fromDate, const QDateTime &toDate);

// The text without leading and trailing blanks and control characters (every character
// up to the space), as record values are compared and stored; other white space, such as
// the full-width space, is kept.
QString TrimBlanks(const QString &text);

// The text without line breaks of any form: CR LF, LF alone (a Linux paste) and CR alone.
QString RemoveLineBreaks(QString text);

// Control characters other than tab, CR and LF: the record content cannot hold them, as
// other installations refuse to decipher content that does.
bool IsStrayControl(QChar c);
// The position of the first stray control character, -1 when there is none.
qsizetype FindStrayControl(QStringView text);
// The text as an editor takes it in: a vertical tab or form feed (a manual line or page
// break copied from a word processor) becomes a line feed, every other stray control
// character is left out.
QString WithoutStrayControls(QString text);

// True when the text's first GBK byte is the lead byte of a multi-byte character, that
// is, when the text starts with a character outside ASCII.
bool IsDoubleByteLead(const QString &text);

} // namespace bilu
