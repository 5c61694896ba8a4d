#pragma once

// The captioned lookup combo box: the user chooses a row of a list by its text, the value is the
// row's key. Keys and wheel as in the other drop-down fields.

#include "uikit/controls/ComboFieldBase.h"

#include <QVariant>
#include <QVariantList>

class CaptionedLookupCombo : public ComboFieldBase
{
    Q_OBJECT
public:
    explicit CaptionedLookupCombo(QWidget *parent = nullptr);

    // The list: one text and one key per row. The chosen key is kept when it is still listed.
    void setList(const QStringList &texts, const QVariantList &keys);

    // The key of the chosen row, NULL when none is chosen.
    QVariant value() const;
    // Chooses the row with this key (none when it is not listed or NULL).
    void setValue(const QVariant &key);
};
