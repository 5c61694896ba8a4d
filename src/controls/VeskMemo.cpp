/*
 * Passes the text of a QPlainTextEdit in and out as a QVariant, with empty text and NULL standing
 * for each other.
 */
#include "controls/VeskMemo.h"

#include "controls/VeskField.h"
#include "framework/Value.h"

TVeskMemo::TVeskMemo(QWidget *parent) : QPlainTextEdit(parent), m_field(new VeskField(this, true))
{
    resize(200, 19);
    // No bevel, a single-line border.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { emit valueChanged(value()); });
}

TVeskCaption *TVeskMemo::caption() const
{
    return m_field->caption();
}

QVariant TVeskMemo::value() const
{
    const QString text = toPlainText();
    return text.isEmpty() ? QVariant() : QVariant(text);
}

void TVeskMemo::setValue(const QVariant &value)
{
    const QString text = value::isNull(value) ? QString() : value::toText(value);
    // setPlainText() signals a change and resets the cursor and undo history even for the same
    // text, so a handler that writes the value back would loop.
    if (text != toPlainText())
        setPlainText(text);
}

void TVeskMemo::setEnabled(bool enabled)
{
    m_field->setEnabled(enabled);
}
