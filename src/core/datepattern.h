#pragma once

#include <QDateTime>
#include <QString>

namespace bilu {

// A date and time written with the pattern letters the layouts and templates use:
// yyyy the year; M or m the month without a leading zero (m directly after an hour
// letter is the minute); d the day; h the hour 0 to 23; n the minute; mm, dd, hh, nn and
// ss with two digits (mm directly after an hour letter is the minute). Every other
// character is copied. An invalid moment gives empty text.
QString FormatDatePattern(const QString &pattern, const QDateTime &moment);

} // namespace bilu
