#include "widgets/programend.h"

#include "services/programexit.h"
#include "widgets/screenregistry.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace bilu {
namespace {

struct Turn
{
    QPointer<QWidget> window;
    ClosingTurn turn;
};

QList<Turn> &turns()
{
    static QList<Turn> all;
    return all;
}

// The windows of one turn that are still alive, in the order they were given it.
QList<QPointer<QWidget>> windowsOf(ClosingTurn turn)
{
    turns().removeIf([](const Turn &t) { return !t.window; });
    QList<QPointer<QWidget>> windows;
    for (const Turn &t : std::as_const(turns())) {
        if (t.turn == turn)
            windows.append(t.window);
    }
    return windows;
}

void forget(const QWidget *window)
{
    turns().removeIf([window](const Turn &t) { return t.window == window; });
}

bool ownedBy(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (w == window)
            return true;
    }
    return false;
}

// A modal dialog the window opened and that is still running (a picker, a question).
QWidget *openModalOf(const QWidget *window)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->isModal() && ownedBy(w, window))
            return w;
    }
    return nullptr;
}

bool closeInTurn(ClosingTurn turn)
{
    for (const QPointer<QWidget> &window : windowsOf(turn)) {
        if (!window)
            continue; // closed by a window before it (an editor takes its recording along)
        if (turn == ClosingTurn::Asks) {
            // Closing it would pull the window from under its dialog's own loop (a picker).
            if (QWidget *modal = openModalOf(window)) {
                BringWindowForward(modal);
                return false;
            }
            // The officer sees which window asks, and finds it in front after a refusal; under
            // a modal window that ends the program (the lock screen) it stays where it is, so
            // that a refusal gives that window back.
            if (!QApplication::activeModalWidget())
                BringWindowForward(window);
        }
        if (!window->close())
            return false;
        // Closed for good: a window freed later than this is not shown again by a second
        // ending meanwhile.
        if (turn == ClosingTurn::Asks)
            forget(window);
    }
    return true;
}

} // namespace

void CloseAtProgramEnd(QWidget *window, ClosingTurn turn)
{
    turns().append({window, turn});
}

bool CloseWindowsForProgramEnd()
{
    return closeInTurn(ClosingTurn::Asks) && closeInTurn(ClosingTurn::Finishes);
}

bool EndProgramOnRequest()
{
    if (!CloseWindowsForProgramEnd())
        return false;
    ExitProgram(0);
    return true;
}

} // namespace bilu
