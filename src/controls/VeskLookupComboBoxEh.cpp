/*
 * Keeps each row's key in the item data of a QComboBox, so the value is read from the current row
 * and set by searching for the key. setList() replaces the rows and then looks up the earlier key
 * again. An open list gets the key presses first; with the list closed, Insert opens it and focus
 * moves come before the base class.
 */
#include "controls/VeskLookupComboBoxEh.h"

#include "controls/VeskField.h"
#include "framework/Value.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

TVeskLookupComboBoxEh::TVeskLookupComboBoxEh(QWidget *parent) : QComboBox(parent), m_field(new VeskField(this, true))
{
    resize(200, 20);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { emit valueChanged(value()); });
}

TVeskCaption *TVeskLookupComboBoxEh::caption() const
{
    return m_field->caption();
}

void TVeskLookupComboBoxEh::setList(const QStringList &texts, const QVariantList &keys)
{
    const QVariant kept = value();
    const QSignalBlocker block(this);
    clear();
    // A row beyond the end of keys gets an invalid QVariant: with 3 texts and 2 keys, choosing the
    // third reads as NULL.
    for (int i = 0; i < texts.size(); ++i)
        addItem(texts[i], keys.value(i));
    setCurrentIndex(-1);
    setValue(kept);
    if (value() != kept)
        emit valueChanged(value());
}

QVariant TVeskLookupComboBoxEh::value() const
{
    return currentIndex() >= 0 ? currentData() : QVariant();
}

void TVeskLookupComboBoxEh::setValue(const QVariant &key)
{
    // findData() gives -1 for a key that is not listed, which clears the choice just as NULL does.
    setCurrentIndex(value::isNull(key) ? -1 : findData(key));
}

void TVeskLookupComboBoxEh::setEnabled(bool enabled)
{
    m_field->setEnabled(enabled);
}

bool TVeskLookupComboBoxEh::isDropDownOpen() const
{
    return view() && view()->isVisible();
}

void TVeskLookupComboBoxEh::keyPressEvent(QKeyEvent *event)
{
    if (isDropDownOpen()) {
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
        QApplication::sendEvent(view(), &copy);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        showPopup();
        event->accept();
        return;
    }
    if (const int move = VeskField::focusMove(event)) {
        focusNextPrevChild(move > 0);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TVeskLookupComboBoxEh::wheelEvent(QWheelEvent *event)
{
    // Left to the parent, and kept from the base class, which would change the choice.
    event->ignore();
}
