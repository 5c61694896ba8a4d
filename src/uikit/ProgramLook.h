#pragma once

// The program's fonts and the keyboard behaviour of its style, in one place.
//
// The layout (card fields, caption widths, list columns) was measured for a 9 pt monospaced data
// font of 0.6 em a character (7.2 pixels at 96 dpi) and an 8 pt sans-serif for captions, numbers,
// buttons, menus and list cells. The fonts named by the layout are rarely installed here, and the
// faces that would be substituted for them are wider, so values and captions were cut. The
// program names metric-known families instead (fonts-liberation2): Liberation Mono (0.6 em, as
// Courier New) for the data and Liberation Sans (Arial's metrics, narrower than the original
// caption font) for the rest; the original names follow as fall-backs. List columns add to their
// declared width what the style draws around a cell's text, and grow where the font in use is
// wider than the layout's (ListGrid::columnPixels).
//
// apply() makes the caption font the program-wide font, gives the style Alt-key navigation of the
// menu bar (a press and release of Alt reaches the menu, as on the desktop the users know) and
// sees to two things every window keeps to: a window without a caption shows an empty title bar,
// not the program's name the platform would put there, and a dialog that the window manager
// minimises comes straight back (its owner waits for it; some window managers draw the minimise
// and maximise buttons whatever the window asks for). It also loads Qt's own texts in Russian
// (qt6-translations-l10n), and the style shows the focus of a button the program put the
// keyboard on, not only after a key has moved it.

#include <QFont>

class QApplication;
class QWidget;

namespace ProgramLook
{

// Texts, dates, combo boxes, memos and list cells: 9 pt, 0.6 em a character.
QFont dataFont();
// Captions, numbers, check boxes, buttons, menus and everything else: 8 pt.
QFont uiFont();
// The pixels a character of the data font was designed to take (list column widths are given
// in them).
constexpr double DesignedCharWidth = 7.2;

// Called before the application object is made. Qt's file browsers write the dates of files in
// the system's short format, which Qt reads from the environment once; without a Russian locale
// (LANG=C) they showed "18 Dec 2026". Unless the user chose a format himself (LC_ALL or LC_TIME
// set), Qt is made to read a Russian one; apply() puts the environment back, so that the C
// library's locale and every other format stay what they were.
void prepareDates();

// Program-wide font, style and window conventions; called once after the application object is
// made.
void apply(QApplication &app);

// The empty title of `window` shown as an empty title bar (done for every window after apply()).
void blankEmptyTitle(QWidget *window);

} // namespace ProgramLook
