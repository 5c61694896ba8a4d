/*
 * Presents a line edit's text as a value, NULL included, with or without an input mask. Blanks in
 * a masked text are underscores in the edit and spaces in the value, so value and setValue convert
 * in opposite directions.
 */
#include "uikit/controls/CaptionedEdit.h"

#include "uikit/controls/EntryGuard.h"
#include "uikit/controls/CaptionedField.h"
#include "common/EditMask.h"
#include "ground/Value.h"

#include <QKeyEvent>

CaptionedEdit::CaptionedEdit(QWidget *parent) : QLineEdit(parent), m_field(new CaptionedField(this, true))
{
    resize(200, 20);
    EntryGuard::watch(this);
    connect(this, &QLineEdit::textChanged, this, [this] { emit valueChanged(value()); });
}

FieldCaption *CaptionedEdit::caption() const
{
    return m_field->caption();
}

void CaptionedEdit::setEditMask(const QString &mask)
{
    m_editMask = mask;
    // The value is read under the old mask, before the new one replaces the text.
    const QVariant kept = value();
    setInputMask(toQtInputMask(mask));
    setText(QString());
    // What the mask shows with nothing typed is remembered, for value to recognise an empty field.
    m_emptyMaskText = displayText();
    setValue(kept);
}

QVariant CaptionedEdit::value() const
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
    // Unfilled places at the end are dropped, those inside stay as spaces: "12_4__" becomes "12
    // 4".
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

void CaptionedEdit::setValue(const QVariant &value)
{
    QString text = value::isNull(value) ? QString() : value::toText(value);
    if (!inputMask().isEmpty())
        text.replace(QLatin1Char(' '), QLatin1Char('_'));
    if (text != this->text())
        setText(text);
}

void CaptionedEdit::setEnabled(bool enabled)
{
    m_field->setEnabled(enabled);
}

void CaptionedEdit::keyPressEvent(QKeyEvent *event)
{
    if (const int move = CaptionedField::focusMove(event)) {
        focusNextPrevChild(move > 0);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
