#pragma once

#include <QDateTime>

#include <functional>

namespace bilu {

// The wall clock of the program. Tests replace it to fix "now".
QDateTime currentDateTime();
inline QDate currentDate() { return currentDateTime().date(); }

// Installs a clock; an empty function restores the system clock.
void setClock(std::function<QDateTime()> clock);

} // namespace bilu
