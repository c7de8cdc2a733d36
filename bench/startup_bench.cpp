// Time from process start to the login window shown, beside the same time of a bare Qt
// program showing a dialog with one Chinese label (bench/bare_dialog, built with the
// benches): whole processes started in turns, offscreen, on a data root set up beforehand
// (a warm start). Prints both medians and their ratio with the goal beside it.
// Goal: the program at most twice the bare dialog.
//
// Run: build/bench/startup_bench [runs, default 10] [--steps]
// --steps also prints, for the program, the median time from process start to each
// start-up step (BILU_TRACE_START).
#include "app/startup.h"
#include "app/startupwindows.h"
#include "core/starttrace.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr double Goal = 2.0;

long long monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// The program's windows, except that the login reports when it is on screen and ends.
class ProbeWindows : public bilu::ProgramWindows
{
public:
    bool runLogin() override
    {
        QDialog *login = createLoginWindow();
        login->show();
        while (!login->windowHandle() || !login->windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        std::printf("%lld\n", monotonicNs());
        std::fflush(stdout);
        delete login;
        return false;
    }
};

int runChild(int argc, char **argv)
{
    bilu::TraceStart("main");
    bilu::StartupPreparation preparation;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("笔录"));
    preparation.continueWithApplication();
    bilu::TraceStart("application");
    ProbeWindows windows;
    return bilu::RunProgram(app, windows, &preparation);
}

struct Start
{
    long long ns = -1;                       // from before the fork to the window shown
    std::map<std::string, long long> steps; // from before the fork to each traced step
};

// Starts the program and reads the time the window was shown from its output, and the
// traced steps from its error output.
Start startOnce(const char *program, const char *arg)
{
    Start result;
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0)
        return result;
    const long long start = monotonicNs();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        for (int fd : {out[0], out[1], err[0], err[1]})
            close(fd);
        execl(program, program, arg, static_cast<char *>(nullptr));
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    std::string text;
    std::string errors;
    char buffer[4096];
    // Both pipes are small; the child writes its one line to stdout at the end.
    ssize_t n;
    while ((n = read(err[0], buffer, sizeof buffer)) > 0)
        errors.append(buffer, size_t(n));
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(n));
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const long long shown = std::atoll(text.c_str());
    if (shown <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return result;
    result.ns = shown - start;
    size_t pos = 0;
    while ((pos = errors.find("start ", pos)) != std::string::npos) {
        const size_t end = errors.find('\n', pos);
        const std::string line = errors.substr(pos + 6, end == std::string::npos ? std::string::npos : end - pos - 6);
        const size_t space = line.find(' ');
        if (space != std::string::npos)
            result.steps[line.substr(space + 1)] = std::atoll(line.c_str()) - start;
        pos = end == std::string::npos ? errors.size() : end;
    }
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string besideSelf(const char *name)
{
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return name;
    std::string path(self, size_t(n));
    return path.substr(0, path.rfind('/') + 1) + name;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);

    int runs = 10;
    bool steps = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--steps") == 0)
            steps = true;
        else
            runs = std::max(1, std::atoi(argv[i]));
    }
    QTemporaryDir home;
    setenv("BILU_HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (steps)
        setenv("BILU_TRACE_START", "1", 1);
    const std::string self = besideSelf("startup_bench");
    const std::string bare = besideSelf("bare_dialog");

    // The first start sets up the data root; both programs start once to warm the caches.
    if (startOnce(self.c_str(), "--child").ns < 0 || startOnce(bare.c_str(), nullptr).ns < 0) {
        std::fprintf(stderr, "the program or the bare dialog did not show its window\n");
        return 2;
    }
    std::vector<double> program;
    std::vector<double> baseline;
    std::map<std::string, std::vector<double>> stepMs;
    // In turns, so that a change of the machine's load falls on both alike.
    for (int r = 0; r < runs; ++r) {
        const Start b = startOnce(bare.c_str(), nullptr);
        const Start p = startOnce(self.c_str(), "--child");
        if (b.ns < 0 || p.ns < 0) {
            std::fprintf(stderr, "the program or the bare dialog did not show its window\n");
            return 2;
        }
        baseline.push_back(b.ns / 1e6);
        program.push_back(p.ns / 1e6);
        for (const auto &[step, ns] : p.steps)
            stepMs[step].push_back(ns / 1e6);
    }
    const double b = median(baseline);
    const double p = median(program);
    const double ratio = p / b;
    std::printf("start to window shown, median of %d runs\n", runs);
    std::printf("  %-28s %8.1f ms\n", "bare Qt dialog (baseline)", b);
    std::printf("  %-28s %8.1f ms  %.2fx the bare dialog (goal: at most %.1fx)%s\n", "program to login window", p,
                ratio, Goal, ratio <= Goal ? "" : "  GOAL MISSED");
    if (steps) {
        std::vector<std::pair<double, std::string>> order;
        for (const auto &[step, ms] : stepMs)
            order.emplace_back(median(ms), step);
        std::sort(order.begin(), order.end());
        std::printf("program steps (median ms from process start):\n");
        for (const auto &[ms, step] : order)
            std::printf("  %8.1f  %s\n", ms, step.c_str());
        std::printf("  %8.1f  login window shown\n", p);
    }
    return ratio <= Goal ? 0 : 1;
}
