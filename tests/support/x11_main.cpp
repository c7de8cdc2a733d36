// Runs its tests on a private X server (Xvfb) with a window manager (openbox), on Qt's
// xcb platform, and ends both afterwards.
#include "widgets/windowrules.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

pid_t spawn(const std::vector<std::string> &command)
{
    const pid_t pid = fork();
    if (pid == 0) {
        // The server and the window manager end with the test, even when it crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        std::vector<char *> args;
        for (const std::string &a : command)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        // The display pipe stays open; the test's output does not, or a server left behind
        // would keep whoever reads it waiting.
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}

void end(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// The display a new Xvfb reports on its pipe; empty when it did not start.
std::string startXvfb(pid_t &pid)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    pid = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    close(fds[1]);
    std::string display;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        display += c;
    close(fds[0]);
    return display.empty() ? std::string() : ":" + display;
}

// True once the window manager has announced itself on the root window; a loaded machine
// may take many seconds to start it.
bool waitForWindowManager()
{
    for (int i = 0; i < 600; ++i) {
        FILE *out = popen("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null", "r");
        char line[256] = {};
        const bool found = out && std::fgets(line, sizeof line, out) && std::string(line).find("window id") != std::string::npos;
        if (out)
            pclose(out);
        if (found)
            return true;
        usleep(50 * 1000);
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    pid_t xvfb = 0;
    const std::string display = startXvfb(xvfb);
    if (display.empty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        end(xvfb);
        return 1;
    }
    setenv("DISPLAY", display.c_str(), 1);
    const pid_t openbox = spawn({"openbox", "--sm-disable"});
    if (!waitForWindowManager()) {
        std::fprintf(stderr, "openbox did not start on %s\n", display.c_str());
        end(openbox);
        end(xvfb);
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    int result = 1;
    {
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("笔录"));
        bilu::InstallWindowRules();
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    end(openbox);
    end(xvfb);
    return result;
}
