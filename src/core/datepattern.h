#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace bilu {

// A date and time written with the pattern letters the layouts and templates use:
// yyyy the year; M or m the month without a leading zero (m directly after an hour
// letter is the minute); d the day; h the hour 0 to 23; n the minute; mm, dd, hh, nn and
// ss with two digits (mm directly after an hour letter is the minute). Every other
// character is copied. An invalid moment gives empty text.
QString FormatDatePattern(const QString &pattern, const QDateTime &moment);

// One piece of such a pattern: a field with its digits (the year 2 or 4, the others 1 or
// 2), or copied text.
struct DatePatternPart
{
    enum Kind { Text, Year, Month, Day, Hour, Minute, Second };
    Kind kind = Text;
    int digits = 0;
    QString text;
};

// The pattern in pieces, read by the rules above.
QList<DatePatternPart> SplitDatePattern(const QString &pattern);

} // namespace bilu
