#pragma once

// The main window of radur: the menu, the start panel p1 (the anchor every card and dialog from
// the menu is centred over) or the one child window (the document list) in its place, the bottom
// bar with the site label, the working date as the caption of the last top item. It owns the two
// data modules and the application context over them (AppContext: the working date, the report
// period, the folder checks), is the shell the other windows are shown in (AppShell), connects
// to the database at its first activation, and after every window opened from the menu closes
// it puts the keyboard back on the menu item that opened it.
//
// The menu is built from the one table of its items (MainMenuItems, MainMenuHandlers.h): their
// places, captions, ids and what they open, which InstallMenuHandlers registers here with
// SetMenuHandler.

#include "app/AppContext.h"
#include "uikit/AppShell.h"

#include <QDate>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QVBoxLayout;
class ProgramDatasets;
class AppData;
struct MainMenuItem;

// Object name "Main_fm", the window's historic short name.
class MainWindow : public QMainWindow, public AppShell
{
    Q_OBJECT
public:
    // "  Vesk · Банк    ": the title before the organisation's short name.
    static const QString TitlePrefix;

    // Top items of the menu bar, numbered from the left.
    enum Top { TopDocuments = 0, TopReports = 1, TopRefBooks = 2, TopService = 3, TopHelp = 4, TopWorkDate = 5 };

    // What a menu item does. The window runs it inside the exception guard and afterwards returns
    // to the menu (except for "Документы", whose handler shows the document list with
    // ShowChildWindow and leaves the keyboard to it).
    using MenuHandler = std::function<void(MainWindow &)>;

    // programDir: the program folder (empty: the folder of the running executable).
    explicit MainWindow(const QString &programDir = QString(), QWidget *parent = nullptr);
    ~MainWindow() override;

    // The application context the windows work with; the members below forward to it.
    AppContext &context() { return *m_context; }
    AppData &appData() { return *m_appData; }
    ProgramDatasets &dm() { return *m_dm; }

    QWidget *ShellWidget() override { return this; }
    // The anchor for centring cards and dialogs opened from the menu.
    QWidget *p1() const override { return m_p1; }

    // --- The menu -------------------------------------------------------------------------
    // The item with `id` in the drop-down of the top item `top` (the second-level items by their
    // own ids, e.g. (1, 44)); the top items themselves by their ids (0, 10) ... (5, 60).
    QAction *MenuAction(int top, int id) const;
    // The top item of the menu bar by its index.
    QAction *TopAction(int top) const;
    // Registers what the item does (the table's handler, or one of the tests'); an empty handler
    // unregisters it. An unregistered item only returns to the menu.
    void SetMenuHandler(int top, int id, MenuHandler handler);
    bool HasMenuHandler(int top, int id) const;
    // Runs the item as if it had been chosen from the menu.
    void RunMenuItem(int top, int id);

    // Enables or disables the menus that need the database: "Документы", "Отчеты",
    // "Справочники" and in "Сервис" "Резерв", "Архивы" and "Удалить данные".
    void EnableDataMenus(bool enable) override;
    // After the connection broke during work: opens it again (hourglass, bounded by the connect
    // time-out) and shows why when it cannot. True when the database is there. Every menu
    // action starts with it.
    bool ReconnectIfLost() override;

    // Puts the keyboard back on the menu: the menu bar active, the drop-down of top item `top`
    // open and the item `id` highlighted (for a second-level id its drop-down open as well).
    // (0, 0) only activates the menu bar. Done once the events already queued are processed,
    // so that the window that just closed has given the focus back.
    void ReturnToMenu(int top, int id);
    // Activates the menu bar with its first item highlighted, as the Alt key does.
    void ActivateMenuBar();

    // --- Title, working date, report period ------------------------------------------------
    void SetTitle(const QString &name) override;

    // The working date is the context's; its caption is the last top item ("dd.mm.yyyy").
    QDate WorkDate() const { return m_context->WorkDate(); }
    void SetWorkDate(const QDate &date) { m_context->SetWorkDate(date); }

    // The report period of the context.
    QVariant PeriodStart() { return m_context->PeriodStart(); }
    QVariant PeriodEnd() { return m_context->PeriodEnd(); }
    void SetPeriodStart(const QVariant &date) { m_context->SetPeriodStart(date); }
    void SetPeriodEnd(const QVariant &date) { m_context->SetPeriodEnd(date); }
    bool PeriodKnown() const { return m_context->PeriodKnown(); }

    // --- The child window -----------------------------------------------------------------
    // Replaces the child window (if any) with `child`, which fills the area of p1 and is freed
    // by the main window; p1 is hidden while it is there.
    void ShowChildWindow(QWidget *child) override;
    QWidget *ChildWindow() const override { return m_child; }
    // Gives the keyboard back to the open child window, where it had it before the menu bar took
    // it. The menu item that opened the child does this when chosen again while the child is
    // open: a second child built beside the first would share its datasets, which the first
    // closes as it goes.
    void RaiseChildWindow();
    // Frees the child window and shows p1 again.
    void CloseChildWindows() override;

    // Nesting counter around changes of the child area: redrawing resumes at the outermost
    // unlock.
    void LockRedraw();
    void UnlockRedraw();

    // --- Start-up -------------------------------------------------------------------------
    // The first activation: connect, then either set the title and rebuild the menu or disable
    // the data menus; finally activate the menu bar. Runs once; later calls do nothing.
    void FormActivate();
    bool FirstActivationDone() const { return m_activated; }

    // Ends the program as "Да" to the closing question does, without asking (the end of the
    // session: SIGTERM, SIGINT). Open dialogs and cards are cancelled first, so that nothing is
    // left half-saved; then the window closes and the data modules close the database.
    void Terminate();
    bool Terminating() const { return m_terminating; }

    // Started after a successful first activation (the weekly version check); not waited for.
    void SetConnectedHook(std::function<void(MainWindow &)> hook) { m_connectedHook = std::move(hook); }

    // The folder checks of the context, asking through the dialogs over p1.
    bool CheckBackupFolder() { return m_context->CheckBackupFolder(); }
    bool CheckArchiveFolder() { return m_context->CheckArchiveFolder(); }

signals:
    // After the working date changed.
    void workDateChanged(const QDate &date);
    // The window closed for the end of the session: the program ends now, whatever else is
    // still on the screen (a drop-down the menu bar opened again, a window of the preview's).
    void terminated();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static int keyOf(int top, int id) { return top * 100 + id; }

    void BuildMenu();
    QMenu *addTopMenu(int id, const QString &caption);
    QAction *addTopItem(int top, int id, const QString &caption);
    QMenu *addSubMenu(QMenu *menu, int top, int id, const QString &caption);
    QAction *addItem(QMenu *menu, int top, int id, const QString &caption);
    void runItem(int top, int id);
    void openSite();
    void doReturnToMenu(int top, int id);
    // The top item highlighted on the focused bar with nothing open.
    void highlightTopItem(QAction *top);
    // The arrows and Enter on the bar while nothing is open (eventFilter); true when handled.
    bool menuBarKey(QKeyEvent *key);
    // After Esc on the bar: the keyboard back where it was when the program put it on the bar.
    void leaveMenuBar();
    void continueTermination();

    std::unique_ptr<AppData> m_appData;
    std::unique_ptr<ProgramDatasets> m_dm;
    std::unique_ptr<AppContext> m_context;

    QWidget *m_area = nullptr;
    QVBoxLayout *m_areaLayout = nullptr;
    QWidget *m_p1 = nullptr;
    QWidget *m_p2 = nullptr;
    QLabel *m_lSite = nullptr;
    QWidget *m_child = nullptr;
    QAction *m_aClose = nullptr;
    QAction *m_aMenu = nullptr;          // F10
    QPointer<QWidget> m_focusBeforeMenu; // where Esc on the bar gives the keyboard back

    QList<QObject *> m_menuObjects;  // menus and top items of the current build
    QHash<int, QAction *> m_actions; // keyOf(top, id) -> item
    QList<QAction *> m_topActions;   // by top index
    QList<QAction *> m_dataActions;  // disabled without a database
    QHash<int, MenuHandler> m_handlers;
    QHash<int, const MainMenuItem *> m_items; // keyOf(top, id) -> its row of the menu table

    int m_redrawLocks = 0;
    bool m_activated = false;
    bool m_terminating = false;
    std::function<void(MainWindow &)> m_connectedHook;
    std::function<void(const std::exception &)> m_previousHandler;
    std::function<QString(const std::exception &)> m_previousDescriber;
};
