#include "uikit/controls/CaptionedNumberEdit.h"

#include "uikit/controls/EntryGuard.h"
#include "uikit/controls/CaptionedField.h"
#include "ground/Value.h"

#include <QKeyEvent>
#include <QValidator>

namespace
{
QChar g_decimal = QLatin1Char(',');
QChar g_thousands = QLatin1Char(' ');

// Every change of the text (a key, a paste, a drop, Delete or Backspace) goes past the field's rules;
// the line edit takes back one that breaks them. A text that came too long from elsewhere stays
// editable: the line edit checks a change only while the text before it was acceptable.
class NumberValidator : public QValidator
{
public:
    explicit NumberValidator(const NumberRules &rules, QObject *parent) : QValidator(parent), m_rules(rules) {}
    State validate(QString &input, int &) const override
    {
        return NumberText::acceptsTyped(input, m_rules) ? Acceptable : Invalid;
    }

private:
    const NumberRules &m_rules;
};
} // namespace

CaptionedNumberEdit::CaptionedNumberEdit(QWidget *parent) : QLineEdit(parent), m_field(new CaptionedField(this, true))
{
    resize(200, 20);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_rules.maxLength = 9;
    m_rules.decimalSeparator = g_decimal;
    m_rules.thousandSeparator = g_thousands;
    m_exitHandler = [this] {
        if (value::isNull(m_value))
            setValue(NumberText::parse(QStringLiteral("0"), m_rules));
    };
    setValidator(new NumberValidator(m_rules, this));
    EntryGuard::guardPaste(this);
    connect(this, &QLineEdit::textEdited, this, &CaptionedNumberEdit::takeText);
}

void CaptionedNumberEdit::setSeparators(QChar decimal, QChar thousands)
{
    g_decimal = decimal;
    g_thousands = thousands;
}

FieldCaption *CaptionedNumberEdit::caption() const
{
    return m_field->caption();
}

void CaptionedNumberEdit::setDecimals(int decimals)
{
    m_rules.decimals = decimals;
    setValue(m_value);
}

void CaptionedNumberEdit::setRange(double minValue, double maxValue)
{
    m_rules.minValue = minValue;
    m_rules.maxValue = maxValue;
}

void CaptionedNumberEdit::setDisplayFormat(const QString &format)
{
    m_displayFormat = format;
    showValue();
}

void CaptionedNumberEdit::setEnabled(bool enabled)
{
    m_field->setEnabled(enabled);
}

void CaptionedNumberEdit::setValue(const QVariant &value)
{
    // Through the field's own type, so that 12.5 given as a double is Money in a 2-decimal field.
    const QVariant typed =
        value::isNull(value) ? QVariant() : NumberText::parse(NumberText::editText(value, m_rules), m_rules);
    const bool changed = typed != m_value;
    m_value = typed;
    showValue();
    if (changed)
        emit valueChanged(m_value);
}

void CaptionedNumberEdit::showValue()
{
    setText(hasFocus() ? NumberText::editText(m_value, m_rules)
                       : NumberText::format(m_value, m_displayFormat, m_rules));
}

void CaptionedNumberEdit::takeText(const QString &text)
{
    const QVariant now = NumberText::parse(text, m_rules);
    if (now != m_value) {
        m_value = now;
        emit valueChanged(m_value);
    }
}

void CaptionedNumberEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    const bool printable =
        typed.size() == 1 && typed[0].isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (printable && !isReadOnly()) {
        // Try the character on a copy of the text, in place of the selection.
        QString copy = text();
        const int start = hasSelectedText() ? selectionStart() : cursorPosition();
        copy.replace(start, hasSelectedText() ? selectedText().size() : 0, typed);
        if (!NumberText::acceptsTyped(copy, m_rules)) {
            event->accept();
            return;
        }
    }
    // The field sees the key first; what it leaves, the card keys take.
    QLineEdit::keyPressEvent(event);
    if (const int move = CaptionedField::focusMove(event)) {
        focusNextPrevChild(move > 0);
        event->accept();
    }
}

void CaptionedNumberEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    setText(NumberText::editText(m_value, m_rules));
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        selectAll();
}

void CaptionedNumberEdit::focusOutEvent(QFocusEvent *event)
{
    if (event->reason() != Qt::PopupFocusReason) {
        const QString kept = NumberText::leave(text(), m_rules);
        takeText(kept);
        if (m_exitHandler)
            m_exitHandler();
    }
    QLineEdit::focusOutEvent(event);
    showValue();
}
