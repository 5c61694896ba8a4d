#include "controls/VeskCheckBoxEh.h"

#include "controls/VeskField.h"
#include "framework/Value.h"

#include <QKeyEvent>

TVeskCheckBoxEh::TVeskCheckBoxEh(QWidget *parent) : QCheckBox(parent), m_field(new VeskField(this, false))
{
    connect(this, &QCheckBox::stateChanged, this, [this] { emit valueChanged(value()); });
}

void TVeskCheckBoxEh::setValues(const QVariant &unchecked, const QVariant &checked)
{
    m_unchecked = unchecked;
    m_checked = checked;
}

QVariant TVeskCheckBoxEh::value() const
{
    switch (checkState()) {
    case Qt::Checked:
        return m_checked;
    case Qt::Unchecked:
        return m_unchecked;
    default:
        return QVariant();
    }
}

void TVeskCheckBoxEh::setValue(const QVariant &value)
{
    if (!value::isNull(value) && value == m_checked)
        setCheckState(Qt::Checked);
    else if (!value::isNull(value) && value == m_unchecked)
        setCheckState(Qt::Unchecked);
    else
        setCheckState(isTristate() ? Qt::PartiallyChecked : Qt::Unchecked);
}

void TVeskCheckBoxEh::keyPressEvent(QKeyEvent *event)
{
    // The box sees the key first; what it leaves, the card keys take.
    // (Depending on the Qt version the box itself may already move on an arrow key.)
    event->ignore();
    QCheckBox::keyPressEvent(event);
    if (event->isAccepted() || !hasFocus())
        return;
    if (const int move = VeskField::focusMove(event)) {
        focusNextPrevChild(move > 0);
        event->accept();
    }
}
