/*
 * Wraps each target's FuzzInitialize and FuzzOne as libFuzzer's entry points. LLVMFuzzerInitialize
 * calls setUp once, which makes a private temporary folder, points the home, XDG, data-root and
 * TMPDIR variables into it, creates the QCoreApplication and creates a CPU-time timer. Each input
 * then goes through timedRun, which arms that timer as a backstop, measures the CPU time that
 * FuzzOne uses, and disarms it. The globals are shared by all of these, so setUp must run before
 * privateFolder returns a path or timedRun can use the timer.
 */
#include "fuzz_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include <unistd.h>

namespace bilu::fuzz {
namespace {

std::unique_ptr<QTemporaryDir> g_folder;
timer_t g_cpuTimer;
std::unique_ptr<QCoreApplication> g_app;

void point(const char *variable, const QString &folder)
{
    QDir().mkpath(folder);
    qputenv(variable, QFile::encodeName(folder));
}

void overCpuLimit(int)
{
    // Only write and abort are used, because both may be called from a signal handler; sizeof - 1
    // leaves out the terminating NUL.
    static const char message[] = "fuzz: the input ran past the CPU time backstop (a hang)\n";
    (void)!write(2, message, sizeof message - 1);
    std::abort();
}

// A one-shot timer on the process's CPU time that aborts when it runs out.
void makeCpuTimer()
{
    struct sigaction action = {};
    action.sa_handler = overCpuLimit;
    // The handler goes in before the timer exists, so a SIGXCPU from it never meets the default
    // action.
    sigaction(SIGXCPU, &action, nullptr);
    sigevent event = {};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGXCPU;
    if (timer_create(CLOCK_PROCESS_CPUTIME_ID, &event, &g_cpuTimer) != 0) {
        std::perror("fuzz: timer_create");
        std::abort();
    }
}

void armCpuTimer(int seconds)
{
    // it_interval stays zero, so the timer fires once; zero seconds disarms it.
    itimerspec expiry = {};
    expiry.it_value.tv_sec = seconds;
    timer_settime(g_cpuTimer, 0, &expiry, nullptr);
}

double cpuSeconds()
{
    timespec t = {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The CPU time of one run of the input.
double timedRun(const uint8_t *data, size_t size)
{
    armCpuTimer(CpuSecondsBackstop);
    const double start = cpuSeconds();
    FuzzOne(data, size);
    const double used = cpuSeconds() - start;
    // Disarming keeps libFuzzer's own work between inputs from counting against the next input.
    armCpuTimer(0);
    return used;
}

} // namespace

void setUp()
{
    if (g_folder)
        return;
    g_folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/bilu-fuzz-XXXXXX"));
    if (!g_folder->isValid()) {
        std::fprintf(stderr, "fuzz: no private folder under %s\n", qPrintable(QDir::tempPath()));
        std::abort();
    }
    const QString base = g_folder->path();
    point("HOME", base + QStringLiteral("/home"));
    point("XDG_DATA_HOME", base + QStringLiteral("/home/.local/share"));
    point("XDG_CONFIG_HOME", base + QStringLiteral("/home/.config"));
    point("XDG_CACHE_HOME", base + QStringLiteral("/home/.cache"));
    point("BILU_HOME", base + QStringLiteral("/root"));
    point("TMPDIR", base + QStringLiteral("/tmp"));
    point("XDG_RUNTIME_DIR", base + QStringLiteral("/runtime"));
    // The XDG base directory rules require the runtime folder to be readable only by its owner
    // (0700).
    QFile::setPermissions(base + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QCoreApplication keeps references to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    g_app = std::make_unique<QCoreApplication>(argc, argv);
    makeCpuTimer();
    // Removes the folder on a normal exit; a crashing input leaves it for a look.
    std::atexit([] {
        // The application goes first, so it is gone before its folder is deleted.
        g_app.reset();
        g_folder.reset();
    });
}

QString privateFolder()
{
    return g_folder ? g_folder->path() : QString();
}

QList<QByteArray> split(const uint8_t *data, size_t size, int parts)
{
    const QByteArray all(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<QByteArray> result;
    qsizetype start = 0;
    // Stops after parts - 1 pieces, so the last piece keeps the rest. For example,
    // "a\n--\nb\n--\nc" with 2 parts gives "a" and "b\n--\nc"; with 4 parts it gives a, b, c and
    // an empty piece.
    while (result.size() + 1 < parts) {
        const qsizetype at = all.indexOf("\n--\n", start);
        if (at < 0)
            break;
        result.append(all.mid(start, at - start));
        start = at + 4;
    }
    result.append(all.mid(start));
    while (result.size() < parts)
        result.append(QByteArray());
    return result;
}

void note(const QString &text)
{
    static const bool verbose = qEnvironmentVariableIsSet("BILU_FUZZ_VERBOSE");
    if (verbose)
        std::fprintf(stderr, "fuzz: %s\n", qPrintable(text));
}

void fail(const char *check, const QString &detail)
{
    std::fprintf(stderr, "fuzz: failed %s: %s\n", check, qPrintable(detail));
    std::abort();
}

} // namespace bilu::fuzz

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    bilu::fuzz::setUp();
    return FuzzInitialize();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace bilu::fuzz;
    const double first = timedRun(data, size);
    // A slow first run is tried again, and only two runs in a row over the limit abort; the
    // backstop aborts from inside timedRun through its signal.
    if (first > CpuSecondsPerInput) {
        const double second = timedRun(data, size);
        if (second > CpuSecondsPerInput) {
            std::fprintf(stderr, "fuzz: the input took %.2f s and %.2f s of CPU time (a hang)\n", first, second);
            std::abort();
        }
    }
    return 0;
}
