// Another program on the X server's clipboard, for the paste tests: it takes the clipboard
// with a text, says "owned" on its standard output, offers a new version of the text every
// few milliseconds, and exits without giving the clipboard up (as a program that is closed
// does) when its standard input ends.
//
//   bilu_clipboard_owner TEXT MILLISECONDS
//
// TEXT is UTF-8 with "%1" where the version number (0, 1, ...) goes.
#include <QClipboard>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TEXT MILLISECONDS\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QString text = QString::fromUtf8(argv[1]);
    int version = 0;
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(text.arg(version));
    if (!clipboard->ownsClipboard()) {
        std::fprintf(stderr, "the clipboard was not taken\n");
        return 1;
    }
    std::printf("owned\n");
    std::fflush(stdout);

    QTimer timer;
    timer.setInterval(QByteArray(argv[2]).toInt());
    QObject::connect(&timer, &QTimer::timeout, &app, [&] { clipboard->setText(text.arg(++version)); });
    timer.start();
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[64];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            QCoreApplication::exit(0);
    });
    return app.exec();
}
