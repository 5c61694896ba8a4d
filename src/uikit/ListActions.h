#pragma once

// The routines with which every list builds and locks its actions, so that all lists react
// alike. A tag (the object property "tag", 0 when unset) of 1 marks an object that the
// enabling routines leave alone: the bottom bar of a card, an action locked for good.

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QObject;
class QToolButton;
class QWidget;

int Tag(const QObject *object);
void SetTag(QObject *object, int tag);

// Shortcut, caption, hint (= caption) and handler of `action` (the handler runs through the
// exception guard); the tool button, if any, is bound to the action; with a pop-up menu an entry
// bound to the action is added to it. The action is added to `owner` so that its shortcut works
// in the owner's window (only inside the owner when the owner is embedded in another window).
void SetupAction(QMenu *popup, const QKeySequence &shortcut, QAction *action, const QString &caption,
                 QToolButton *button, std::function<void()> handler, QWidget *owner);

// A list's action: a new action of `owner` named `name`, set up by SetupAction (the pop-up menu
// gets an entry only when the action has a caption: Esc and the like stay out of it) and appended
// to `actions`, the list the enabling routines walk.
QAction *AddListAction(QWidget *owner, QList<QAction *> &actions, QMenu *popup, const QString &name,
                       const QKeySequence &key, const QString &caption, QToolButton *button,
                       std::function<void()> handler);

// Runs `work` with the actions and the legend's labels disabled, so that no second action starts
// while a card the first one opened is still being set up; enables them again, then calls `after`
// (if given), however `work` ends, by an exception too.
void RunWithActionsDisabled(const QList<QAction *> &actions, QWidget *legend, const std::function<void()> &work,
                            const std::function<void()> &after = {});

// Enables (disables) every action of the list whose tag is 0 and every label of the legend
// panel whose tag is 0.
void EnableActions(const QList<QAction *> &actions, QWidget *legend);
void DisableActions(const QList<QAction *> &actions, QWidget *legend);

// Disables each given object for good: its tag becomes 1, so EnableActions passes it by.
void LockAction(QAction *action, QLabel *label = nullptr, QWidget *control = nullptr);

// Shows the tool button pressed, pops up its drop-down menu under its lower left corner and
// shows it released again when the menu closes. Does not wait for the menu.
void DropDownButton(QToolButton *button);
