// Time from process start to the login window shown: the program's own start-up code in
// a fresh process on a data root set up beforehand (a warm start), offscreen. Goal: under
// 300 ms. Run: build/bench/startup_bench
#include "app/startup.h"
#include "app/startupwindows.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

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
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("笔录"));
    ProbeWindows windows;
    return bilu::RunProgram(app, windows);
}

// Starts the child and returns the nanoseconds from before the fork to the login shown.
long long startOnce()
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const long long start = monotonicNs();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execl("/proc/self/exe", "startup_bench", "--child", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buffer[64];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const long long shown = std::atoll(out.c_str());
    return shown > 0 ? shown - start : -1;
}

void BM_StartToLoginWindow(benchmark::State &state)
{
    QTemporaryDir home;
    setenv("BILU_HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (startOnce() < 0) { // first start: sets up the data root
        state.SkipWithError("the start-up did not reach the login window");
        return;
    }
    for (auto _ : state) {
        const long long ns = startOnce();
        if (ns < 0) {
            state.SkipWithError("the start-up did not reach the login window");
            return;
        }
        state.SetIterationTime(double(ns) / 1e9);
    }
}
BENCHMARK(BM_StartToLoginWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
