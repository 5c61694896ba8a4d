/*
 * Turns the choice in a combo box into a value and back: through the parallel list m_keys when
 * there are keys, otherwise through the text itself.
 */
#include "uikit/controls/CaptionedComboBox.h"

#include "ground/Value.h"

#include <QLineEdit>

CaptionedComboBox::CaptionedComboBox(QWidget *parent) : ComboFieldBase(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, [this] { emit valueChanged(value()); });
    connect(this, &QComboBox::editTextChanged, this, [this] {
        if (m_keys.isEmpty())
            emit valueChanged(value());
    });
}

void CaptionedComboBox::setItems(const QStringList &items, const QVariantList &keys)
{
    // Refilling the list changes the current index, so the value is read first and chosen again at
    // the end.
    const QVariant kept = value();
    clear();
    addItems(items);
    // Keys that do not match the texts in number are dropped whole, and the text then becomes the
    // value.
    m_keys = keys.size() == items.size() ? keys : QVariantList();
    setValue(kept);
}

QVariant CaptionedComboBox::value() const
{
    if (!m_keys.isEmpty()) {
        const int i = currentIndex();
        return i >= 0 && i < m_keys.size() ? m_keys[i] : QVariant();
    }
    const QString text = currentText();
    return text.isEmpty() ? QVariant() : QVariant(text);
}

void CaptionedComboBox::setValue(const QVariant &value)
{
    if (value::isNull(value)) {
        setCurrentIndex(-1);
        if (isEditable())
            setEditText(QString());
        return;
    }
    if (!m_keys.isEmpty()) {
        // An unknown key gives -1, so nothing is chosen.
        setCurrentIndex(int(m_keys.indexOf(value)));
        return;
    }
    const QString text = value::toText(value);
    const int i = findText(text);
    if (i >= 0)
        setCurrentIndex(i);
    else if (isEditable())
        setEditText(text);
    else
        setCurrentIndex(-1);
}
