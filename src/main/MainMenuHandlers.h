#pragma once

// The main menu as one table: every item of the menu bar and of its drop-downs, in the order
// they stand, with its caption, its id and what it does. The main window builds its menu from
// this table; InstallMenuHandlers registers the items' handlers with it, and the work the
// document list hands to other parts of the program (its printing and exchange).

#include "main/MainWindow.h"

#include <QList>
#include <QString>

struct MainMenuItem {
    enum Kind {
        BarItem,   // an item of the menu bar without a drop-down
        BarMenu,   // an item of the menu bar with a drop-down: the rows after it go into it
        Item,      // an item of the current drop-down of the bar
        SubMenu,   // an item of that drop-down with a drop-down of its own: the SubItems after it
        SubItem,   // an item of the current second-level drop-down
        Separator, // a line in the current drop-down of the bar
    };
    enum Flag {
        NeedsData = 1,      // disabled while there is no database
        KeepsKeyboard = 2,  // its window takes the keyboard: no return to the menu afterwards
        RefreshesTitle = 4, // the organisation's short name is read again afterwards
    };

    Kind kind;
    int top;         // MainWindow::Top
    int id;          // MainWindow::MenuAction(top, id); 0 for a separator
    QString caption; // the accelerator letters are chosen when the menu is built
    int flags = 0;
    MainWindow::MenuHandler handler = {}; // empty for a drop-down and a separator
    // Run first; false leaves the item's window unopened (the copy folder checks).
    bool (MainWindow::*check)() = nullptr;
};

// The rows, from the left of the menu bar and from the top of each drop-down.
const QList<MainMenuItem> &MainMenuItems();

void InstallMenuHandlers(MainWindow &fm);
