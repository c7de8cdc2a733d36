/*
 * Writes a timed start-up step to stderr when an environment variable is set.
 */
#include "core/starttrace.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace bilu {

void TraceStart(const char *step)
{
    // The variable is read once, on the first call.
    static const bool on = std::getenv("BILU_TRACE_START") != nullptr;
    if (!on)
        return;
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    std::fprintf(stderr, "start %lld %s\n", ts.tv_sec * 1000000000LL + ts.tv_nsec, step);
}

} // namespace bilu
