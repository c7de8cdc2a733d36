#pragma once

namespace bilu {

// With BILU_TRACE_START set in the environment, writes "start <ns> <step>" to stderr, the
// time on CLOCK_MONOTONIC, so that a caller who noted the time before starting the process
// sees where its start-up time goes (bench/startup_bench --steps). Otherwise does nothing.
void TraceStart(const char *step);

} // namespace bilu
