#include "controls/VeskComboBase.h"

#include "controls/EntryGuard.h"
#include "controls/VeskField.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

VeskComboBase::VeskComboBase(QWidget *parent) : QComboBox(parent), m_field(new VeskField(this, true))
{
    resize(200, 20);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

TVeskCaption *VeskComboBase::caption() const
{
    return m_field->caption();
}

void VeskComboBase::setEnabled(bool enabled)
{
    m_field->setEnabled(enabled);
}

bool VeskComboBase::isDropDownOpen() const
{
    return view() && view()->isVisible();
}

void VeskComboBase::keyPressEvent(QKeyEvent *event)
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
    if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        showPopup();
        event->accept();
        return;
    }
    if (const int move = VeskField::focusMove(event)) {
        focusNextPrevChild(move > 0);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void VeskComboBase::wheelEvent(QWheelEvent *event)
{
    // Scrolling over a card must not change a choice by accident.
    event->ignore();
}

void VeskComboBase::childEvent(QChildEvent *event)
{
    QComboBox::childEvent(event);
    // Polished, the child is a whole line edit (when added it is still being made).
    if (event->polished())
        EntryGuard::watch(qobject_cast<QLineEdit *>(event->child()));
}
