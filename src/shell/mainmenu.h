#pragma once

#include "platform/db/dialect.h"

#include <QList>
#include <QString>

namespace bilu {

// How a main window opens a screen.
enum class OpenAs {
    Window, // a window of its own, modeless (the record editors); a second click brings it forward
    Docked, // into the work area, the page caption set to its title; one instance
    Modal,  // a dialog shown modally
};

// One entry of a main window's menu.
struct MainMenuItem
{
    QString name;      // shown after the tree mark
    QString screen;    // the screen's name (see screenregistry.h)
    OpenAs openAs = OpenAs::Window;
    QString pageTitle; // docked screens: the work area's page caption
    QString rightCode; // administration items: the CDXX item a user must be granted
};

// A group of the accordion: its title button shows or hides its items. A group without
// items opens its own screen.
struct MainMenuGroup
{
    QString title;
    QList<MainMenuItem> items;
    MainMenuItem screen; // groups without items only
};

// The menu of the edition's main window, top to bottom.
const QList<MainMenuGroup> &MainMenu(EditionKind edition);

// The caption of an item button: the name after six blanks and the tree mark.
QString MenuItemCaption(const QString &name);

} // namespace bilu
