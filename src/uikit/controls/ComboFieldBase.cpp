#include "uikit/controls/ComboFieldBase.h"

#include "uikit/controls/EntryGuard.h"
#include "uikit/controls/CaptionedField.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

ComboFieldBase::ComboFieldBase(QWidget *parent) : QComboBox(parent), m_field(new CaptionedField(this, true))
{
    resize(200, 20);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    showKeysHint();
}

QString ComboFieldBase::keysHint() const
{
    const QString open = QStringLiteral("F4, Alt+↓, Ins — открыть список");
    if (isEditable())
        return open;
    return QStringLiteral("Пробел, ←, → — сменить значение; ") + open;
}

void ComboFieldBase::showKeysHint()
{
    setToolTip(keysHint());
    setStatusTip(keysHint());
}

void ComboFieldBase::stepChoice(int step, bool round)
{
    const int rows = count();
    if (rows == 0)
        return;
    int row = currentIndex();
    if (row < 0)
        row = step > 0 ? 0 : rows - 1;
    else if (round)
        row = (row + step + rows) % rows;
    else
        row = qBound(0, row + step, rows - 1);
    setCurrentIndex(row);
}

FieldCaption *ComboFieldBase::caption() const
{
    return m_field->caption();
}

void ComboFieldBase::setEnabled(bool enabled)
{
    m_field->setEnabled(enabled);
}

bool ComboFieldBase::isDropDownOpen() const
{
    return view() && view()->isVisible();
}

void ComboFieldBase::keyPressEvent(QKeyEvent *event)
{
    if (isDropDownOpen()) {
        // The open list keeps the keys, even when they were sent to the field.
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
        QApplication::sendEvent(view(), &copy);
        event->accept();
        return;
    }
    if (isEditable() && EntryGuard::isPasteWithoutText(event)) {
        event->accept(); // the line edit gets the combo's keys directly, past its own guard
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool opens = (mods == Qt::NoModifier && (event->key() == Qt::Key_Insert || event->key() == Qt::Key_F4)) ||
                       (mods == Qt::AltModifier && event->key() == Qt::Key_Down);
    if (opens) {
        showPopup();
        event->accept();
        return;
    }
    if (!isEditable() && mods == Qt::NoModifier) {
        // Down and Enter belong to the card (next field), so a choice steps with these keys.
        switch (event->key()) {
        case Qt::Key_Space:
            stepChoice(1, true);
            event->accept();
            return;
        case Qt::Key_Right:
            stepChoice(1, false);
            event->accept();
            return;
        case Qt::Key_Left:
            stepChoice(-1, false);
            event->accept();
            return;
        default:
            break;
        }
    }
    if (const int move = CaptionedField::focusMove(event)) {
        focusNextPrevChild(move > 0);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void ComboFieldBase::wheelEvent(QWheelEvent *event)
{
    // Scrolling over a card must not change a choice by accident.
    event->ignore();
}

void ComboFieldBase::childEvent(QChildEvent *event)
{
    QComboBox::childEvent(event);
    // Polished, the child is a whole line edit (when added it is still being made).
    if (event->polished())
        EntryGuard::watch(qobject_cast<QLineEdit *>(event->child()));
}
