/*
 * Each row stores its key as item data, so value() and setValue() work with keys while the combo
 * box itself works with row indexes.
 */
#include "uikit/controls/CaptionedLookupCombo.h"

#include "ground/Value.h"

CaptionedLookupCombo::CaptionedLookupCombo(QWidget *parent) : ComboFieldBase(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, [this] { emit valueChanged(value()); });
}

void CaptionedLookupCombo::setList(const QStringList &texts, const QVariantList &keys)
{
    const QVariant kept = value();
    const QSignalBlocker block(this);
    clear();
    // A text without a matching key gets an invalid QVariant.
    for (int i = 0; i < texts.size(); ++i)
        addItem(texts[i], keys.value(i));
    setCurrentIndex(-1);
    setValue(kept);
    if (value() != kept)
        emit valueChanged(value());
}

QVariant CaptionedLookupCombo::value() const
{
    return currentIndex() >= 0 ? currentData() : QVariant();
}

void CaptionedLookupCombo::setValue(const QVariant &key)
{
    // findData gives -1 for an unlisted key, which clears the choice.
    setCurrentIndex(value::isNull(key) ? -1 : findData(key));
}
