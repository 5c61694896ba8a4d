#pragma once

// The one place where the windows of the program are hooked to the main menu. Each part of the
// program that owns a window opened from the menu adds its line here; the main window itself
// knows only the captions and ids of its items.

class MainWindow;

void InstallMenuHandlers(MainWindow &fm);
