/*
 * Sets up the actions of a list and switches them on and off together. SetupAction wires one
 * action, AddListAction also appends it to the list that EnableActions and DisableActions walk,
 * and RunWithActionsDisabled puts a piece of work between those two. They share the "tag"
 * property: a non-zero tag makes both routines skip the object, which is how LockAction keeps its
 * state.
 */
#include "uikit/ListActions.h"

#include "uikit/ExceptionGuard.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

namespace
{
const char *const kTag = "tag";

void setEnabledByTag(const QList<QAction *> &actions, QWidget *legend, bool enabled)
{
    for (QAction *a : actions) {
        if (a && Tag(a) == 0)
            a->setEnabled(enabled);
    }
    if (!legend)
        return;
    // The search is recursive, so labels nested in inner panels of the legend are switched too.
    for (QLabel *l : legend->findChildren<QLabel *>()) {
        if (Tag(l) == 0)
            l->setEnabled(enabled);
    }
}

} // namespace

int Tag(const QObject *object)
{
    // An unset property gives an invalid QVariant, which converts to 0, so untagged and null
    // objects read alike.
    return object ? object->property(kTag).toInt() : 0;
}

void SetTag(QObject *object, int tag)
{
    if (object)
        object->setProperty(kTag, tag);
}

void SetupAction(QMenu *popup, const QKeySequence &shortcut, QAction *action, const QString &caption,
                 QToolButton *button, std::function<void()> handler, QWidget *owner)
{
    if (!action)
        return;
    action->setShortcut(shortcut);
    action->setText(caption);
    action->setToolTip(caption);
    action->setStatusTip(caption);
    // Each call adds a connection: setting up the same action twice with handlers would run both
    // on one trigger.
    if (handler) {
        QObject::connect(action, &QAction::triggered, action,
                         [handler = std::move(handler)] { ExceptionGuard::guarded(handler); });
    }
    if (button)
        button->setDefaultAction(action);
    if (popup)
        popup->addAction(action);
    if (owner) {
        action->setShortcutContext(owner->isWindow() ? Qt::WindowShortcut : Qt::WidgetWithChildrenShortcut);
        owner->addAction(action);
    }
}

QAction *AddListAction(QWidget *owner, QList<QAction *> &actions, QMenu *popup, const QString &name,
                       const QKeySequence &key, const QString &caption, QToolButton *button,
                       std::function<void()> handler)
{
    auto *a = new QAction(owner);
    a->setObjectName(name);
    SetupAction(caption.isEmpty() ? nullptr : popup, key, a, caption, button, std::move(handler), owner);
    actions << a;
    return a;
}

void RunWithActionsDisabled(const QList<QAction *> &actions, QWidget *legend, const std::function<void()> &work,
                            const std::function<void()> &after)
{
    // The destructor runs on a normal return and during unwinding alike. The list is held by
    // reference, so actions that the work appends are enabled as well.
    struct Enable {
        const QList<QAction *> &actions;
        QWidget *legend;
        const std::function<void()> &after;
        ~Enable()
        {
            EnableActions(actions, legend);
            if (after)
                after();
        }
    } enable{actions, legend, after};
    // Earlier states are not saved: an action with tag 0 that was already disabled comes back
    // enabled.
    DisableActions(actions, legend);
    work();
}

void EnableActions(const QList<QAction *> &actions, QWidget *legend)
{
    setEnabledByTag(actions, legend, true);
}

void DisableActions(const QList<QAction *> &actions, QWidget *legend)
{
    setEnabledByTag(actions, legend, false);
}

void LockAction(QAction *action, QLabel *label, QWidget *control)
{
    if (action) {
        action->setEnabled(false);
        SetTag(action, 1);
    }
    if (label) {
        label->setEnabled(false);
        SetTag(label, 1);
    }
    if (control) {
        control->setEnabled(false);
        SetTag(control, 1);
    }
}

void DropDownButton(QToolButton *button)
{
    if (!button)
        return;
    QMenu *menu = button->menu();
    // A button without a menu of its own falls back on the menu of its default action.
    if (!menu && button->defaultAction())
        menu = button->defaultAction()->menu();
    if (!menu)
        return;
    button->setDown(true);
    // popup() returns at once, so the release has to wait for the menu to hide. The single-shot
    // connection keeps repeated openings from piling up.
    QObject::connect(
        menu, &QMenu::aboutToHide, button, [button] { button->setDown(false); }, Qt::SingleShotConnection);
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    // Opened from the keyboard as often as by the mouse: an entry is current from the start, so
    // Enter takes it at once (a menu without one lets Enter do nothing).
    if (!menu->activeAction()) {
        // With a separator, a disabled entry and an enabled one, the third becomes current; if
        // none qualifies, none does.
        for (QAction *a : menu->actions()) {
            if (a->isVisible() && a->isEnabled() && !a->isSeparator()) {
                menu->setActiveAction(a);
                break;
            }
        }
    }
}
