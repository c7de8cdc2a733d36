#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: a private folder for everything it writes, a limit of
// CPU time per input, and a way to cut one input into several.

// Each target defines these two: the set-up after the private folder exists, and the
// test of one input. fuzz_support.cpp makes them libFuzzer's entry points.
int FuzzInitialize();
int FuzzOne(const uint8_t *data, size_t size);

namespace bilu::fuzz {

// An input that takes more CPU time than this, twice in a row, aborts as a hang; one that
// runs past the backstop aborts at once. The limit is on CPU time, not wall time, so that a
// loaded machine running the fuzzers at low priority does not report a fast input as a
// hang, and a second run tells an input's own cost from a one-off pause of the allocator
// or the kernel. libFuzzer's wall-clock timeout catches an input that waits.
constexpr double CpuSecondsPerInput = 1.0;
constexpr int CpuSecondsBackstop = 10;

// Points the data root, home, XDG folders and TMPDIR into a fresh private folder (removed
// at exit) and makes the application object, so that no target reaches the user's data.
void setUp();
// The private folder.
QString privateFolder();

// The input cut at each "\n--\n" into at most `parts` pieces (the last keeps the rest);
// missing pieces are empty.
QList<QByteArray> split(const uint8_t *data, size_t size, int parts);

// Says why an input was refused when BILU_FUZZ_VERBOSE is set (for looking at a corpus).
void note(const QString &text);

// Reports a broken property of a reader and aborts, so that the fuzzer keeps the input.
[[noreturn]] void fail(const char *check, const QString &detail);

} // namespace bilu::fuzz

#define FUZZ_CHECK(condition, detail)                                                                                 \
    do {                                                                                                              \
        if (!(condition))                                                                                             \
            ::bilu::fuzz::fail(#condition, (detail));                                                                 \
    } while (false)
