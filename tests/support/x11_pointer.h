#pragma once

// The keyboard and pointer of the private X server (tests/support/x11_main.cpp), driven by
// xdotool as the officer's hands would.
#include <QProcess>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace bilu::test {

// Keys, text and pointer moves and clicks, as xdotool takes them.
inline void xdotool(const QStringList &arguments)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0) << arguments.join(u' ').toStdString();
}

inline void movePointerOnto(const QWidget *widget)
{
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()), QString::number(at.y())});
}

// Turns the wheel where the pointer is, by steps: down the page (towards the officer) for a
// negative count, up for a positive one. Buttons 4 and 5 are the wheel's turns.
inline void turnWheel(int steps)
{
    xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(std::abs(steps)),
             steps < 0 ? QStringLiteral("5") : QStringLiteral("4")});
}

inline void turnWheelOver(const QWidget *widget, int steps)
{
    movePointerOnto(widget);
    turnWheel(steps);
}

} // namespace bilu::test
