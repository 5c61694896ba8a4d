#pragma once

// What only the program's main window can do for the other windows: be their owner and the
// anchor their cards are centred over, show or close the one child window in its area, set its
// title, enable the menus that need the database and open a lost connection again. The windows
// take an AppShell beside the application context (AppContext) and so never need the main
// window itself.
//
//     void BackupWindow::Execute(AppContext &app, AppShell &shell)
//     {
//         BackupWindow fm(app, shell);
//         PlaceCard(&fm, shell.p1(), 0);
//         ...

class QString;
class QWidget;

class AppShell
{
public:
    virtual ~AppShell() = default;

    // The main window as a widget: the owner of the windows opened from the menu.
    virtual QWidget *ShellWidget() = 0;
    // The anchor for centring cards and dialogs opened from the menu.
    virtual QWidget *p1() const = 0;

    // The title after the program's prefix: the organisation's short name.
    virtual void SetTitle(const QString &name) = 0;
    // Enables or disables the menus that need the database.
    virtual void EnableDataMenus(bool enable) = 0;
    // After the connection broke during work: opens it again and shows why when it cannot.
    // True when the database is there.
    virtual bool ReconnectIfLost() = 0;

    // The one child window in the area of p1 (the document list), or null.
    virtual QWidget *ChildWindow() const = 0;
    // Replaces the child window (if any) with `child`, which the shell frees.
    virtual void ShowChildWindow(QWidget *child) = 0;
    // Frees the child window and shows p1 again.
    virtual void CloseChildWindows() = 0;

protected:
    AppShell() = default;
    AppShell(const AppShell &) = default;
    AppShell &operator=(const AppShell &) = default;
};
