#pragma once

#include "services/edition.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

namespace bilu {

// The screens that the login and main windows open, found by their screen names
// ("TfrmBLXX_CX", "TfrmBLXX_CX_bd", "TfrmYHGL", ...). Each screen registers a factory
// when it is built (see src/app/screens.cpp); a menu item or button whose screen has no
// factory stays disabled. The opener decides how a screen is shown (docked, modeless or
// modal, as its menu says) and keeps the one instance; the factory only makes a new one.
using ScreenFactory = std::function<QWidget *()>;

// Registers (or replaces) the factory of a screen.
void RegisterScreen(const QString &name, ScreenFactory factory);
// A screen written once for both editions: registers name for the network edition and
// name + "_bd" for the standalone one.
void RegisterScreenTwins(const QString &name, const std::function<QWidget *(const Edition &)> &factory);
void UnregisterScreen(const QString &name);

bool IsScreenRegistered(const QString &name);
// The names of every registered screen, sorted.
QStringList RegisteredScreenNames();
// The factory of a screen; empty when it is not registered.
ScreenFactory ScreenFactoryOf(const QString &name);
// A new instance of the screen, without parent; null when it is not registered.
QWidget *CreateScreen(const QString &name);

// The one instance of a screen kept in `instance`: made when the pointer is empty (never
// opened, or closed since: a screen made here frees itself when it is closed). Null when
// the screen is not registered.
QWidget *ScreenInstance(QPointer<QWidget> &instance, const QString &name);
// The same instance shown as a window of its own, restored when minimised, and brought
// to the front.
QWidget *ShowScreenWindow(QPointer<QWidget> &instance, const QString &name);

// How every window the program opens, or refuses to open a second time, is shown: restored
// when minimised, shown, raised above the other windows and made the active one (a window
// manager otherwise leaves it behind the window that asked, or gives the focus back to
// the window under a closed message box).
void BringWindowForward(QWidget *window);

// Runs a dialog modally and frees it afterwards; returns exec's result. A dialog that frees
// itself on closing is deleted by exec itself, so such a window is never made on the
// stack: it is made here with new.
int ExecAndFree(QDialog *dialog);

// Opens a picker screen modally, as its callers do: a new instance, its result property
// emptied, shown modally; returns the result the picker holds when it closes (empty when
// the screen is not registered or not a dialog). The picker is freed afterwards.
QString PickWithScreen(const QString &name, const char *resultProperty);

} // namespace bilu
