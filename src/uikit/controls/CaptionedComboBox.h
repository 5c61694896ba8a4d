#pragma once

// The captioned combo box: a list of texts, optionally with a key per text (then the key is the
// value). Up, Down and Enter move between fields while the list is closed; an open list keeps
// them. The mouse wheel never changes the choice.

#include "uikit/controls/ComboFieldBase.h"

#include <QVariant>
#include <QVariantList>

class CaptionedComboBox : public ComboFieldBase
{
    Q_OBJECT
public:
    explicit CaptionedComboBox(QWidget *parent = nullptr);

    // The texts shown and, when given (same count), the values they stand for.
    void setItems(const QStringList &items, const QVariantList &keys = QVariantList());

    // With keys: the key of the chosen text; without: the text. NULL when nothing is chosen.
    QVariant value() const;
    void setValue(const QVariant &value);

private:
    QVariantList m_keys;
};
