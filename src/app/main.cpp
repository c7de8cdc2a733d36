/*
 * Handles the edition command before any QApplication exists, so it needs no display. Otherwise it
 * prepares startup, creates the application, finishes the preparation and runs the program
 * windows.
 */
#include "app/editioncommand.h"
#include "app/startup.h"
#include "app/startupwindows.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // The installation's edition command needs no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (const std::optional<int> code = bilu::RunEditionCommand(arguments))
        return *code;

    // The preparation starts before QApplication is made, and continueWithApplication runs once
    // the application exists.
    bilu::StartupPreparation preparation;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("笔录"));
    preparation.continueWithApplication();
    bilu::ProgramWindows windows;
    return bilu::RunProgram(app, windows, &preparation);
}
