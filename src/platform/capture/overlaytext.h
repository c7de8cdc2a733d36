#pragma once

#include <QString>

namespace bilu {

// The clock overlay's time format for an overlay string: the text as Pango markup with
// '%' doubled, and each "%sys_time[pattern]%" as strftime fields for the date pattern
// (core/datepattern.h: yyyy, mm, dd, hh, nn, ss, ...).
QString OverlayTimeFormat(const QString &overlay);

} // namespace bilu
