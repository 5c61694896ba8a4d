/*
 * Watches the events of one control and decides which keys and mouse actions reach it. Plain Ins
 * and Del go to the stored handlers through the exception guard, and what is left is checked
 * against the block and lock flags. A true result ends the event in the filter; a false one lets
 * the control have it.
 */
#include "uikit/FieldKeyFilter.h"

#include "uikit/ExceptionGuard.h"

#include <QKeyEvent>
#include <QWidget>

FieldKeyFilter::FieldKeyFilter(QWidget *control) : QObject(control), m_control(control)
{
    setObjectName(QStringLiteral("FieldKeyFilter"));
    control->installEventFilter(this);
}

FieldKeyFilter *FieldKeyFilter::of(QWidget *control)
{
    // Looked up by object name among the direct children, so a second call returns the same filter
    // instead of installing another.
    if (auto *existing =
            control->findChild<FieldKeyFilter *>(QStringLiteral("FieldKeyFilter"), Qt::FindDirectChildrenOnly))
        return existing;
    return new FieldKeyFilter(control);
}

void FieldKeyFilter::choose()
{
    if (m_choose)
        ExceptionGuard::guarded([this] { m_choose(m_control); });
}

void FieldKeyFilter::clear()
{
    if (m_clear)
        ExceptionGuard::guarded([this] { m_clear(m_control); });
}

bool FieldKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_control)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Keypad keys carry KeypadModifier, so it is masked out: Ins on the keypad counts as
        // plain, Shift+Ins does not.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && key->key() == Qt::Key_Insert && m_choose) {
            choose();
            return true;
        }
        if (plain && key->key() == Qt::Key_Delete) {
            // Tested before the clear handler, so suppression wins when both are set.
            if (m_suppressDel)
                return true;
            if (m_clear) {
                clear();
                return true;
            }
        }
        // Modifiers are not checked here, so a blocked or locked control loses Ctrl+Ins as well.
        if (key->key() == Qt::Key_Insert && (m_blockInsert || m_locked))
            return true;
        if (m_locked) {
            switch (key->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
                return false;
            default:
                // Shortcuts of the window (Ctrl+Enter, Ctrl+P) are not key presses here.
                return true;
            }
        }
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        if (m_locked) {
            if (event->type() == QEvent::MouseButtonPress)
                m_control->setFocus(Qt::MouseFocusReason);
            return true;
        }
        return false;
    default:
        return false;
    }
}
