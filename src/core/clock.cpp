/*
 * Gives the program's "now": the installed clock function when one is set, else the system clock.
 */
#include "core/clock.h"

namespace bilu {
namespace {
std::function<QDateTime()> g_clock;
}

QDateTime currentDateTime()
{
    return g_clock ? g_clock() : QDateTime::currentDateTime();
}

void setClock(std::function<QDateTime()> clock)
{
    g_clock = std::move(clock);
}

} // namespace bilu
