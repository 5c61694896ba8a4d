#include "main/MainWindow.h"

#include "app/WebAddresses.h"
#include "main/MainMenuHandlers.h"
#include "uikit/ExceptionGuard.h"
#include "app/AppData.h"
#include "data/ProgramDatasets.h"
#include "common/EntryText.h"
#include "uikit/CancelDialog.h"
#include "uikit/CloseDialog.h"
#include "uikit/ErrorDialog.h"
#include "uikit/ProgramLook.h"
#include "uikit/WaitCursor.h"
#include "uikit/YesNoDialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDesktopServices>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QtMath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

const QString MainWindow::TitlePrefix = QStringLiteral("  Vesk · Банк    ");

namespace
{

// The items of a drop-down the arrow keys stop on: separators are skipped.
QAction *selectableItem(QMenu *menu, int position)
{
    if (!menu || position <= 0)
        return nullptr;
    int n = 0;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        if (++n == position)
            return action;
    }
    return nullptr;
}

// Accelerator letters chosen automatically: each item gets the first letter or digit of its
// caption that no earlier item of the same menu uses.
void assignAccelerators(const QList<QAction *> &actions)
{
    QString used;
    for (QAction *action : actions) {
        if (action->isSeparator())
            continue;
        QString text = action->text();
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i).toLower();
            if (!c.isLetterOrNumber() || used.contains(c))
                continue;
            used.append(c);
            text.insert(i, QLatin1Char('&'));
            action->setText(text);
            break;
        }
    }
}

} // namespace

MainWindow::MainWindow(const QString &programDir, QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Main_fm"));
    setFont(ProgramLook::uiFont());

    // The data modules first: the menu handlers and the first activation use them.
    m_appData = std::make_unique<AppData>(programDir);
    m_dm = m_appData->NewDatasets();
    m_appData->AttachReportData(*m_dm);
    m_context = std::make_unique<AppContext>(*m_appData, *m_dm);
    // The folder checks ask and tell over the start panel; the backup window's refusal is a
    // cancel message, the archive window's a close message.
    m_context->SetFolderDialogs({
        [this](bool backup, const QString &first, const QString &second) {
            if (backup)
                ShowCancel(m_p1, first, second, QString());
            else
                ShowClose(m_p1, first, second, QString());
        },
        [this](const QString &missing, const QString &question) {
            return ShowYesNo(0, m_p1, missing, question, QString(), 0);
        },
        [this](const QString &text) { ShowClose(m_p1, QString(), text, QString()); },
    });
    // The working date shows as the caption of the last top item.
    connect(m_context.get(), &AppContext::workDateChanged, this, [this](const QDate &date) {
        if (QAction *item = MenuAction(TopWorkDate, 60))
            item->setText(date.toString(QStringLiteral("dd.MM.yyyy")));
        emit workDateChanged(date);
    });
    m_appData->setErrorSink([](const QString &text) { ShowError(text); });
    m_previousHandler = ExceptionGuard::setHandler([this](const std::exception &e) { m_appData->HandleException(e); });
    m_previousDescriber =
        ExceptionGuard::setDescriber([this](const std::exception &e) { return m_appData->RefusalMessage(e); });
    // A connection broken during work closes the data menus as a failed start does; they open
    // again when the connection is back.
    connect(m_appData.get(), &AppData::connectionChanged, this, [this](bool connected) { EnableDataMenus(connected); });

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_area = new QWidget(central);
    m_area->setObjectName(QStringLiteral("area"));
    m_areaLayout = new QVBoxLayout(m_area);
    m_areaLayout->setContentsMargins(0, 0, 0, 0);
    m_areaLayout->setSpacing(0);
    m_p1 = new QWidget(m_area);
    m_p1->setObjectName(QStringLiteral("p1"));
    m_areaLayout->addWidget(m_p1);
    layout->addWidget(m_area, 1);

    m_p2 = new QWidget(central);
    m_p2->setObjectName(QStringLiteral("p2"));
    m_p2->setFixedHeight(24);
    auto *bar = new QHBoxLayout(m_p2);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addStretch(1);
    const WebAddresses settings = WebAddresses::current();
    m_lSite = new QLabel(settings.siteAddress(), m_p2);
    m_lSite->setObjectName(QStringLiteral("lSite"));
    m_lSite->setAlignment(Qt::AlignCenter);
    m_lSite->setFont(ProgramLook::uiFont());
    // 108 pixels, or what the address needs in the font in use (rounded up, with a pixel of air
    // on either side).
    m_lSite->setFixedWidth(
        qMax(108, qCeil(QFontMetricsF(m_lSite->font()).horizontalAdvance(settings.siteAddress())) + 2));
    m_lSite->setStyleSheet(QStringLiteral("color: blue;"));
    m_lSite->setToolTip(settings.siteAddress());
    m_lSite->setCursor(Qt::PointingHandCursor);
    m_lSite->installEventFilter(this);
    menuBar()->installEventFilter(this);
    bar->addWidget(m_lSite);
    layout->addWidget(m_p2);
    setCentralWidget(central);

    BuildMenu();

    // Esc anywhere in the window asks the closing question.
    m_aClose = new QAction(this);
    m_aClose->setObjectName(QStringLiteral("aClose"));
    m_aClose->setShortcut(QKeySequence(Qt::Key_Escape));
    m_aClose->setShortcutContext(Qt::WindowShortcut);
    connect(m_aClose, &QAction::triggered, this, &QWidget::close);
    addAction(m_aClose);

    // F10 reaches the menu bar from anywhere in the window, as Alt does. The bar may hold the
    // focus with nothing highlighted: Esc left it in a window where no other widget could take the
    // keyboard back. Only a highlighted item means the bar has the keyboard already.
    m_aMenu = new QAction(this);
    m_aMenu->setObjectName(QStringLiteral("aMenu"));
    m_aMenu->setShortcut(QKeySequence(Qt::Key_F10));
    m_aMenu->setShortcutContext(Qt::WindowShortcut);
    connect(m_aMenu, &QAction::triggered, this, [this] {
        if (!menuBar()->hasFocus() || !menuBar()->activeAction())
            ActivateMenuBar();
    });
    addAction(m_aMenu);

    SetTitle(QString());

    // 808 x 600, centred as an 800-pixel-wide window would be; maximised on small screens.
    resize(808, 600);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect work = screen->availableGeometry();
        move(work.x() + (work.width() - 800) / 2, work.y() + (work.height() - 600) / 2);
        if (screen->geometry().width() <= 800)
            setWindowState(windowState() | Qt::WindowMaximized);
    }

    // The Unicode libraries the embedded engine of the other platform needs are not loaded
    // here: the engine on this platform finds its own, and reports its own error if it cannot.

    InstallMenuHandlers(*this);
}

MainWindow::~MainWindow()
{
    ExceptionGuard::setHandler(std::move(m_previousHandler));
    ExceptionGuard::setDescriber(std::move(m_previousDescriber));
    // The child windows (the open one and any still waiting for their deferred deletion) go
    // first, while the datasets they read still exist and before Qt frees the start panel: a
    // child freed later by QWidget's own destructor would run its `destroyed` handler on a
    // half-destroyed window.
    m_child = nullptr;
    for (QWidget *child : m_area->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child == m_p1)
            continue;
        disconnect(child, &QObject::destroyed, this, nullptr);
        delete child;
    }
    // The datasets go before the connection they read through.
    m_context.reset();
    m_dm.reset();
    m_appData.reset();
}

// --- Menu --------------------------------------------------------------------------------

QMenu *MainWindow::addTopMenu(int id, const QString &caption)
{
    auto *menu = new QMenu(caption, menuBar());
    menu->setObjectName(QStringLiteral("menu%1").arg(id));
    menuBar()->addMenu(menu);
    QAction *action = menu->menuAction();
    action->setObjectName(QStringLiteral("mi%1").arg(id));
    m_menuObjects.append(menu);
    // Only the top items without a drop-down are reached by their ids; the ids of the others
    // are those of items inside.
    m_topActions.append(action);
    return menu;
}

QAction *MainWindow::addTopItem(int top, int id, const QString &caption)
{
    auto *action = new QAction(caption, menuBar());
    action->setObjectName(QStringLiteral("mi%1").arg(id));
    menuBar()->addAction(action);
    connect(action, &QAction::triggered, this, [this, top, id] { runItem(top, id); });
    m_menuObjects.append(action);
    m_actions.insert(keyOf(top, id), action);
    m_topActions.append(action);
    return action;
}

QMenu *MainWindow::addSubMenu(QMenu *menu, int top, int id, const QString &caption)
{
    QMenu *sub = menu->addMenu(caption);
    sub->setObjectName(QStringLiteral("menu%1_%2").arg(top).arg(id));
    sub->menuAction()->setObjectName(QStringLiteral("mi%1_%2").arg(top).arg(id));
    m_actions.insert(keyOf(top, id), sub->menuAction());
    return sub;
}

QAction *MainWindow::addItem(QMenu *menu, int top, int id, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QStringLiteral("mi%1_%2").arg(top).arg(id));
    connect(action, &QAction::triggered, this, [this, top, id] { runItem(top, id); });
    m_actions.insert(keyOf(top, id), action);
    return action;
}

void MainWindow::BuildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    bar->clear();
    for (QObject *object : std::as_const(m_menuObjects))
        object->deleteLater();
    m_menuObjects.clear();
    m_actions.clear();
    m_topActions.clear();
    m_dataActions.clear();
    m_items.clear();

    QList<QMenu *> menus;
    QMenu *menu = nullptr; // the current drop-down of the bar
    QMenu *sub = nullptr;  // the current second-level drop-down
    for (const MainMenuItem &item : MainMenuItems()) {
        QAction *action = nullptr;
        switch (item.kind) {
        case MainMenuItem::BarItem:
            action = addTopItem(item.top, item.id, item.caption);
            menu = sub = nullptr;
            break;
        case MainMenuItem::BarMenu:
            menu = addTopMenu(item.id, item.caption);
            sub = nullptr;
            menus.append(menu);
            action = menu->menuAction();
            break;
        case MainMenuItem::Item:
            action = addItem(menu, item.top, item.id, item.caption);
            break;
        case MainMenuItem::SubMenu:
            sub = addSubMenu(menu, item.top, item.id, item.caption);
            menus.append(sub);
            action = sub->menuAction();
            break;
        case MainMenuItem::SubItem:
            action = addItem(sub, item.top, item.id, item.caption);
            break;
        case MainMenuItem::Separator:
            action = menu->addSeparator();
            break;
        }
        if (item.flags & MainMenuItem::NeedsData)
            m_dataActions.append(action);
        // The items that run something (a drop-down shares its id with an item inside it).
        if (item.kind == MainMenuItem::BarItem || item.kind == MainMenuItem::Item || item.kind == MainMenuItem::SubItem)
            m_items.insert(keyOf(item.top, item.id), &item);
    }

    // Accelerators on the menu bar (the date, without a caption yet, keeps its digits plain) and
    // in every drop-down.
    assignAccelerators(bar->actions());
    for (QMenu *m : std::as_const(menus))
        assignAccelerators(m->actions());

    SetWorkDate(QDate::currentDate());
}

QAction *MainWindow::MenuAction(int top, int id) const
{
    return m_actions.value(keyOf(top, id), nullptr);
}

QAction *MainWindow::TopAction(int top) const
{
    return m_topActions.value(top, nullptr);
}

void MainWindow::SetMenuHandler(int top, int id, MenuHandler handler)
{
    if (handler)
        m_handlers.insert(keyOf(top, id), std::move(handler));
    else
        m_handlers.remove(keyOf(top, id));
}

bool MainWindow::HasMenuHandler(int top, int id) const
{
    return m_handlers.contains(keyOf(top, id));
}

void MainWindow::RunMenuItem(int top, int id)
{
    runItem(top, id);
}

bool MainWindow::ReconnectIfLost()
{
    if (!m_appData->ConnectionLost())
        return true;
    AppData::ConnectResult result;
    {
        WaitCursor wait;
        result = m_appData->Reconnect();
    }
    if (!result.ok() && !result.message.isEmpty())
        m_appData->ShowError(result.message);
    return result.ok();
}

void MainWindow::runItem(int top, int id)
{
    // A connection that broke during work is opened again by the next menu action; the data
    // menus come back with it (connectionChanged).
    ReconnectIfLost();
    // A copy: the handler may register another one while it runs.
    const MenuHandler handler = m_handlers.value(keyOf(top, id));
    const MainMenuItem *item = m_items.value(keyOf(top, id), nullptr);
    const int flags = item ? item->flags : 0;
    if (!handler) {
        // Nothing to open: no folder is checked or made for it.
        ReturnToMenu(top, id);
        return;
    }
    if (flags & MainMenuItem::KeepsKeyboard) {
        // The document list takes the keyboard itself; there is no menu item to return to.
        ExceptionGuard::guarded([&] { handler(*this); });
        return;
    }

    bool allowed = true;
    if (item && item->check)
        ExceptionGuard::guarded([&] { allowed = (this->*item->check)(); });
    if (allowed)
        ExceptionGuard::guarded([&] { handler(*this); });

    // The organisation card may have changed the short name.
    if ((flags & MainMenuItem::RefreshesTitle) && m_appData->Connected() && m_dm->qS_OFFIC.isOpen())
        ExceptionGuard::guarded([&] { SetTitle(m_dm->qS_OFFIC.value(QStringLiteral("NAMEP")).toString()); });

    ReturnToMenu(top, id);
}

void MainWindow::EnableDataMenus(bool enable)
{
    for (QAction *action : std::as_const(m_dataActions))
        action->setEnabled(enable);
}

void MainWindow::ReturnToMenu(int top, int id)
{
    QTimer::singleShot(0, this, [this, top, id] { doReturnToMenu(top, id); });
}

void MainWindow::ActivateMenuBar()
{
    QMenuBar *bar = menuBar();
    // The bar gives the keyboard back on Esc by itself only when the Alt route below takes; a
    // return from a window that has just closed comes before this window is active again, and
    // the bar then knows no widget to give it to (leaveMenuBar does).
    if (QWidget *before = focusWidget(); before && before != bar)
        m_focusBeforeMenu = before;
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    if (!isActiveWindow())
        activateWindow();
    // The menu bar's own keyboard mode is what the Alt key starts (the program's style turns it
    // on, ProgramLook): the shortcut check of Alt held down, then its release. The first item is
    // highlighted and nothing is open, so Right moves along the bar and Down opens a drop-down,
    // as after the user's own Alt. The menu bar keeps the widget that had the focus and gives
    // it back when the user leaves the menu with Esc. A bar that holds the focus with nothing
    // highlighted (Esc left it where no other widget could take the keyboard) is out of that
    // mode and goes the same way.
    if (!bar->hasFocus() || !bar->activeAction()) {
        QKeyEvent over(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
        QCoreApplication::sendEvent(this, &over);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(this, &release);
        if (bar->hasFocus() && !m_topActions.isEmpty() && bar->activeAction() == m_topActions.first())
            return;
    }
    // The bar had the keyboard already, or the Alt route did not take (no widget had the focus
    // yet): the first item by hand.
    if (!m_topActions.isEmpty())
        highlightTopItem(m_topActions.first());
}

void MainWindow::highlightTopItem(QAction *top)
{
    QMenuBar *bar = menuBar();
    if (!top->menu()) {
        bar->setFocus(Qt::MenuBarFocusReason);
        bar->setActiveAction(top);
        return;
    }
    // The bar highlights an item with a drop-down only by opening it; Esc in the drop-down then
    // leaves the bar as the user's Esc does: the item highlighted and nothing open.
    bar->setActiveAction(nullptr);
    bar->setActiveAction(top);
    if (QWidget *popup = QApplication::activePopupWidget()) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(popup, &esc);
    }
    bar->setFocus(Qt::MenuBarFocusReason);
}

bool MainWindow::menuBarKey(QKeyEvent *key)
{
    // Only while the bar is highlighted with nothing open: there the arrows walk along the bar
    // without opening, and Down, Up or Enter open the highlighted drop-down on its first item.
    QMenuBar *bar = menuBar();
    QAction *current = bar->activeAction();
    if (QApplication::activePopupWidget() || !current || (key->modifiers() & ~Qt::KeypadModifier))
        return false;
    QList<QAction *> walk;
    for (QAction *a : bar->actions()) {
        if (a->isVisible() && a->isEnabled() && !a->isSeparator())
            walk << a;
    }
    const qsizetype at = walk.indexOf(current);
    if (at < 0 || walk.isEmpty())
        return false;
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const qsizetype step = key->key() == Qt::Key_Right ? 1 : walk.size() - 1;
        highlightTopItem(walk.at((at + step) % walk.size()));
        return true;
    }
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!current->menu())
            return false;
        bar->setActiveAction(nullptr);
        bar->setActiveAction(current);
        if (QAction *first = selectableItem(current->menu(), 1))
            current->menu()->setActiveAction(first);
        return true;
    default:
        return false;
    }
}

void MainWindow::leaveMenuBar()
{
    QMenuBar *bar = menuBar();
    if (!bar->hasFocus() || bar->activeAction() || QApplication::activePopupWidget())
        return; // still on the bar, or the bar gave the keyboard back itself
    if (m_focusBeforeMenu && m_focusBeforeMenu->window() == this && m_focusBeforeMenu->isVisible() &&
        m_focusBeforeMenu->isEnabled())
        m_focusBeforeMenu->setFocus(Qt::MenuBarFocusReason);
}

void MainWindow::doReturnToMenu(int top, int id)
{
    // A modal window still open (the return was asked for from inside it) keeps the keyboard.
    if (QApplication::activeModalWidget())
        return;
    ActivateMenuBar();
    if (top == 0 && id == 0)
        return;
    QAction *topAction = TopAction(top);
    if (!topAction || !topAction->isEnabled())
        return;
    QMenuBar *bar = menuBar();
    if (!topAction->menu()) {
        // An item without a drop-down is highlighted only: the next Right moves on along the bar.
        highlightTopItem(topAction);
        return;
    }
    bar->setActiveAction(topAction); // opens the drop-down
    QMenu *menu = topAction->menu();
    if (!menu || !menu->isVisible())
        return;
    QAction *item = selectableItem(menu, id / 10);
    if (!item)
        return;
    menu->setActiveAction(item); // an item with a drop-down opens it at once
    if (id % 10 != 0 && item->menu()) {
        QMenu *sub = item->menu();
        if (!sub->isVisible())
            sub->popup(menu->mapToGlobal(menu->actionGeometry(item).topRight()));
        if (QAction *subItem = selectableItem(sub, id % 10))
            sub->setActiveAction(subItem);
    }
}

// --- Title, working date, period ---------------------------------------------------------

void MainWindow::SetTitle(const QString &name)
{
    // The window title is what the task bar shows on this platform. A line break kept in the name
    // from earlier days would show as a box there: one line, as the name field keeps it now.
    setWindowTitle(TitlePrefix + EntryText::clean(name, EntryText::Lines::One).text.trimmed());
}

// --- Child window ------------------------------------------------------------------------

void MainWindow::LockRedraw()
{
    if (m_redrawLocks++ == 0)
        m_area->setUpdatesEnabled(false);
}

void MainWindow::UnlockRedraw()
{
    if (m_redrawLocks > 0 && --m_redrawLocks == 0)
        m_area->setUpdatesEnabled(true);
}

void MainWindow::ShowChildWindow(QWidget *child)
{
    CloseChildWindows();
    if (!child)
        return;
    LockRedraw();
    m_p1->hide();
    child->setParent(m_area);
    child->setWindowFlags(Qt::Widget);
    m_areaLayout->addWidget(child);
    m_child = child;
    // Esc belongs to the child while it is there (it closes the child, not the program).
    m_aClose->setEnabled(false);
    // A child that closes itself (deleteLater, or delete) gives the area back to p1.
    connect(child, &QObject::destroyed, this, [this](QObject *gone) {
        if (m_child == gone) {
            m_child = nullptr;
            m_p1->show();
            m_aClose->setEnabled(true);
        }
    });
    child->show();
    UnlockRedraw();
    child->setFocus();
}

void MainWindow::RaiseChildWindow()
{
    if (!m_child)
        return;
    m_child->raise();
    const auto focus = [this] {
        if (!m_child)
            return;
        QWidget *target = m_child->focusWidget() ? m_child->focusWidget() : m_child;
        if (m_focusBeforeMenu && m_child->isAncestorOf(m_focusBeforeMenu) && m_focusBeforeMenu->isVisible() &&
            m_focusBeforeMenu->isEnabled())
            target = m_focusBeforeMenu;
        target->setFocus(Qt::OtherFocusReason);
    };
    focus();
    // The menu bar that ran the item hands the keyboard back after it; the child takes it then.
    QTimer::singleShot(0, this, focus);
}

void MainWindow::CloseChildWindows()
{
    LockRedraw();
    if (QWidget *child = m_child) {
        m_child = nullptr;
        m_areaLayout->removeWidget(child);
        child->hide();
        // Deferred: the child may be the one asking, from one of its own slots.
        child->deleteLater();
    }
    m_p1->show();
    m_aClose->setEnabled(true);
    UnlockRedraw();
}

// --- Start-up and closing ----------------------------------------------------------------

bool MainWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        // After the activation itself, so that the window is painted before the database opens.
        QTimer::singleShot(0, this, &MainWindow::FormActivate);
    }
    return QMainWindow::event(event);
}

void MainWindow::FormActivate()
{
    if (m_activated)
        return;
    m_activated = true;
    QCoreApplication::processEvents();

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    AppData::ConnectResult result;
    ExceptionGuard::guarded([&] { result = m_appData->ConnectDb(); });
    QGuiApplication::restoreOverrideCursor();

    bool connected = result.ok();
    if (connected) {
        connected = ExceptionGuard::guarded([&] {
            m_dm->qS_OFFIC.open();
            SetTitle(m_dm->qS_OFFIC.value(QStringLiteral("NAMEP")).toString());
        });
        BuildMenu();
    } else if (!result.message.isEmpty()) {
        // Already logged by ConnectDb where the log wants it.
        m_appData->ShowError(result.message);
    }
    if (connected) {
        if (m_connectedHook)
            ExceptionGuard::guarded([&] { m_connectedHook(*this); });
    } else {
        EnableDataMenus(false);
    }
    ReturnToMenu(0, 0);
}

void MainWindow::Terminate()
{
    if (m_terminating)
        return;
    m_terminating = true;
    QTimer::singleShot(0, this, &MainWindow::continueTermination);
}

void MainWindow::continueTermination()
{
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    // One modal window at a time, from the innermost out: each is cancelled as Esc would, and
    // its caller's code runs on before the next one goes.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this) {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        QTimer::singleShot(0, this, &MainWindow::continueTermination);
        return;
    }
    close();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_terminating) {
        event->accept();
        emit terminated();
        return;
    }
    if (ShowYesNo(0, m_p1, QStringLiteral("Завершить работу"), QString(), QString(), 1)) {
        event->accept();
        return;
    }
    event->ignore();
    ReturnToMenu(0, 0);
}

// --- Site label --------------------------------------------------------------------------

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == menuBar() && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (menuBarKey(key))
            return true;
        if (key->key() == Qt::Key_Escape && !QApplication::activePopupWidget())
            QTimer::singleShot(0, this, [this] { leaveMenuBar(); });
    }
    if (watched == m_lSite && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_lSite->rect().contains(mouse->position().toPoint())) {
            openSite();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::openSite()
{
    QDesktopServices::openUrl(WebAddresses::current().siteLink());
}
