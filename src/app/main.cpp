#include "app/startup.h"
#include "app/startupwindows.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("笔录"));
    bilu::ProgramWindows windows;
    return bilu::RunProgram(app, windows);
}
