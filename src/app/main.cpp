#include "core/paths.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("笔录"));
    std::fprintf(stderr, "bilu: data root %s; the login window is not built yet\n",
                 qUtf8Printable(bilu::ProgramFolder()));
    return 0;
}
