/*
 * Holds one line of text as a QVariant, with or without an input mask. Under a mask, value() and
 * setValue() translate between the underscores shown for blanks and the spaces of the value. Keys
 * that move the focus are taken before the line edit sees them.
 */
#include "controls/VeskEditEh.h"

#include "controls/EntryGuard.h"
#include "controls/VeskField.h"
#include "framework/EditMask.h"
#include "framework/Value.h"

#include <QKeyEvent>

TVeskEditEh::TVeskEditEh(QWidget *parent) : QLineEdit(parent), m_field(new VeskField(this, true))
{
    resize(200, 20);
    EntryGuard::watch(this);
    connect(this, &QLineEdit::textChanged, this, [this] { emit valueChanged(value()); });
}

TVeskCaption *TVeskEditEh::caption() const
{
    return m_field->caption();
}

void TVeskEditEh::setEditMask(const QString &mask)
{
    m_editMask = mask;
    const QVariant kept = value();
    setInputMask(toQtInputMask(mask));
    setText(QString());
    // The emptied line shows only the mask's blanks and fixed characters. value() compares with
    // this text to find NULL, so it is taken before the kept value goes back.
    m_emptyMaskText = displayText();
    setValue(kept);
}

QVariant TVeskEditEh::value() const
{
    QString text;
    if (inputMask().isEmpty()) {
        text = this->text();
        if (text.isEmpty())
            return m_emptyIsNull ? QVariant() : QVariant(QString());
        return text;
    }
    const QString shown = displayText();
    if (shown == m_emptyMaskText && m_emptyIsNull)
        return QVariant();
    text = shown;
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    // A half-filled 05.10.____ comes back as 05.10. without trailing spaces.
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

void TVeskEditEh::setValue(const QVariant &value)
{
    QString text = value::isNull(value) ? QString() : value::toText(value);
    if (!inputMask().isEmpty())
        text.replace(QLatin1Char(' '), QLatin1Char('_'));
    // setText() would move the cursor and clear the undo history even for the same text.
    if (text != this->text())
        setText(text);
}

void TVeskEditEh::setEnabled(bool enabled)
{
    m_field->setEnabled(enabled);
}

void TVeskEditEh::keyPressEvent(QKeyEvent *event)
{
    if (const int move = VeskField::focusMove(event)) {
        focusNextPrevChild(move > 0);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
