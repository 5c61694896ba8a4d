#pragma once

// Pictures of the running program for people without a display (scripts/screenshot.sh runs the
// program on a virtual X server). Asked for through the environment:
//
//   RADUR_SCREENSHOT=<file.png>   after the first activation, save a picture of the main window
//                                 with whatever dialog or menu is open over it, then end the run;
//   RADUR_SCREENSHOT_DIALOG=...   what to open first: "close" (the closing question), "workdate"
//                                 (the working-date card), "menu" (the menu as it is after the
//                                 item "Отчеты" / "  -  Ведомость сводная" (44) closes), a
//                                 menu position "top,id" such as "3,40", or "open:top,id[:step...]":
//                                 the window of that item, then steps in it: an action by name
//                                 ("aOpe") or a key ("+Up"), e.g. "open:0,10:+Up:aOpe";
//   RADUR_SCREENSHOT_DELAY=<ms>   how long the window settles before the picture (default 800).
//
// Without RADUR_SCREENSHOT nothing changes.

#include <QImage>

class QWidget;
class MainWindow;

namespace Screenshot
{

void armFromEnvironment(MainWindow &fm);

// A picture of `window` and of every visible window over it (dialogs, drop-down menus), as the
// screen shows them: taken from the screen on an X server, painted from the widgets otherwise.
QImage capture(QWidget &window);

} // namespace Screenshot
