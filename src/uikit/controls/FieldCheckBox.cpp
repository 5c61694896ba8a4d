#include "uikit/controls/FieldCheckBox.h"

#include "uikit/controls/CaptionedField.h"
#include "ground/Value.h"

#include <QKeyEvent>

FieldCheckBox::FieldCheckBox(QWidget *parent) : QCheckBox(parent), m_field(new CaptionedField(this, false))
{
    connect(this, &QCheckBox::stateChanged, this, [this] { emit valueChanged(value()); });
}

void FieldCheckBox::setValues(const QVariant &unchecked, const QVariant &checked)
{
    m_unchecked = unchecked;
    m_checked = checked;
}

QVariant FieldCheckBox::value() const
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

void FieldCheckBox::setValue(const QVariant &value)
{
    if (!value::isNull(value) && value == m_checked)
        setCheckState(Qt::Checked);
    else if (!value::isNull(value) && value == m_unchecked)
        setCheckState(Qt::Unchecked);
    else
        setCheckState(isTristate() ? Qt::PartiallyChecked : Qt::Unchecked);
}

void FieldCheckBox::keyPressEvent(QKeyEvent *event)
{
    // The box sees the key first; what it leaves, the card keys take.
    // (Depending on the Qt version the box itself may already move on an arrow key.)
    event->ignore();
    QCheckBox::keyPressEvent(event);
    if (event->isAccepted() || !hasFocus())
        return;
    if (const int move = CaptionedField::focusMove(event)) {
        focusNextPrevChild(move > 0);
        event->accept();
    }
}
