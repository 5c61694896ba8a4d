#pragma once

// What widget tests do again and again: show a window and wait until it is active, let queued
// work run until a condition holds, type and press keys as the user would, close what popped up,
// and catch what reaches the application-wide exception handler. Waits are on conditions, never
// on fixed times. For the widget tests only (Qt Widgets and Qt Test).

#include "uikit/ExceptionGuard.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace gui
{

// Shows `w`, makes it the active window and waits until it is. False when it never became
// active (the caller asserts).
inline bool showActive(QWidget &w)
{
    w.show();
    w.raise();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    return QTest::qWaitForWindowActive(&w);
}

// Runs the event loop until `condition` holds (at most `timeoutMs`); the result of the condition.
inline bool waitFor(const std::function<bool()> &condition, int timeoutMs = 5000)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

// Delivers the events already queued (timers of 0 ms, posted events, deferred deletes) without
// waiting for anything further.
inline void flushEvents()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Closes every open menu or drop-down.
inline void closePopups()
{
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

// Presses a key on the focused widget of `window` (the window itself when nothing has focus).
inline void press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, key, modifiers);
}

// Types `text` into `widget` one character at a time; unlike QTest::keyClicks it also takes
// letters that have no key code of their own (Cyrillic).
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        const Qt::Key key =
            ch.unicode() < 128 && ch.isLetterOrNumber() ? Qt::Key(ch.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(ch), Qt::NoModifier);
    }
}

// Replaces what a field holds by typing, as the user would: focus, select all, delete, type.
inline void retype(QWidget *field, const QString &text)
{
    field->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        edit->home(false);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(field)) {
        memo->selectAll();
        QTest::keyClick(memo, Qt::Key_Delete);
    }
    typeText(field, text);
}

// Catches what reaches the application-wide exception handler while it lives.
struct HandlerProbe {
    QStringList errors;
    ExceptionGuard::Handler previous;
    HandlerProbe()
        : previous(
              ExceptionGuard::setHandler([this](const std::exception &e) { errors << QString::fromUtf8(e.what()); }))
    {
    }
    ~HandlerProbe() { ExceptionGuard::setHandler(previous); }
    HandlerProbe(const HandlerProbe &) = delete;
    HandlerProbe &operator=(const HandlerProbe &) = delete;
};

} // namespace gui
