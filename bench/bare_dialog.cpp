// The baseline of bench/startup_bench: a bare Qt program that shows a dialog with one
// Chinese label and quits. It writes the CLOCK_MONOTONIC time at which the dialog is on
// screen, as the program's probe does.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>
#include <QWindow>

#include <cstdio>
#include <ctime>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("执法笔录系统")));
    dialog.show();
    while (!dialog.windowHandle() || !dialog.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    std::printf("%lld\n", ts.tv_sec * 1000000000LL + ts.tv_nsec);
    std::fflush(stdout);
    return 0;
}
