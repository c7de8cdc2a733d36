#pragma once

#include <QString>

namespace bilu {

// The one form of every date and time text Bilu makes for people and for settings: date
// separator "-", dates "yyyy-MM-dd", times "HH:mm". Code that turns a date or time into
// text passes one of these.
inline const QString DateFormat = QStringLiteral("yyyy-MM-dd");
inline const QString TimeFormat = QStringLiteral("HH:mm");
inline const QString DateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm");

} // namespace bilu
