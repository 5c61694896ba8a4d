#pragma once

// The common frame of the small service windows (backup copies, archive copies, data clearing):
// a fixed-size modal window with a tool bar `tb1`, a one-column list `g` of names (no header, no
// scroll bars, whole rows, one at a time), a key legend `p2` and the pop-up menu `pmGrid`. The
// list always has at least one row, which stays empty when there is nothing to show. Home, End,
// PgUp and PgDn move to the first row, the last row and a page up or down. Every action but Esc
// runs with all actions and the legend disabled.

#include "uikit/WindowBase.h"

#include <QKeySequence>

#include <functional>

class QLabel;
class QMenu;
class QTableWidget;
class QToolBar;
class QToolButton;
class AppContext;
class AppShell;

class ServiceListWindow : public WindowBase
{
    Q_OBJECT
public:
    ServiceListWindow(AppContext &app, AppShell &shell, const QString &title, int listWidth, int listRows);

    // Fills the list, one name a row (one empty row when there are none) and selects `select`
    // (-1: the last row).
    void FillList(const QStringList &names, int select = -1);
    // Fills the list again after an operation, keeping the user's place: the row `standOn` when
    // given and there (a copy just made), otherwise the name the user stood on, and when that
    // went (a deleted copy) the row now in its place, or the last one at the end.
    void RefillList(const QStringList &names, const QString &standOn = QString());
    // The name of the selected row; empty for the empty row.
    QString SelectedName() const;
    int SelectedRow() const;

protected:
    QToolBar *toolBar() const { return m_tb1; }
    QTableWidget *grid() const { return m_g; }
    // Esc: closes the window.
    QAction *escAction() const { return m_aEsc; }

    QToolButton *AddToolButton(const QString &name);
    QLabel *AddLegend(const QString &name, const QString &text);
    // An action with its key, caption (also on the pop-up menu) and tool button; the handler
    // runs guarded, with the window's actions disabled meanwhile.
    QAction *AddAction(const QString &name, const QKeySequence &key, const QString &caption, QToolButton *button,
                       std::function<void()> work);
    // Fixes the window's size to its contents; call once everything is built.
    void FixSize();
    bool eventFilter(QObject *watched, QEvent *event) override;

    AppContext &m_app;
    AppShell &m_shell;

private:
    int m_listRows;
    // Each named (objectName) as its member without "m_".
    QToolBar *m_tb1 = nullptr;
    QTableWidget *m_g = nullptr;
    QWidget *m_p2 = nullptr;
    QMenu *m_pmGrid = nullptr;
    QAction *m_aEsc = nullptr;
    QList<QAction *> m_alForm; // the actions disabled while one runs
};
