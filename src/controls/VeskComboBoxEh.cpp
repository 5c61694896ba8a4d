/*
 * Turns the state of a QComboBox into one QVariant and back, in one of two modes: while m_keys is
 * filled the row index selects the key, while it is empty the current text itself is the value.
 * The change signals of the base class lead to valueChanged with a freshly read value(). A key
 * press goes to the open list first; with the list closed it is tried as Insert, then as a focus
 * move, and the rest is left to QComboBox.
 */
#include "controls/VeskComboBoxEh.h"

#include "controls/VeskField.h"
#include "framework/Value.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

TVeskComboBoxEh::TVeskComboBoxEh(QWidget *parent) : QComboBox(parent), m_field(new VeskField(this, true))
{
    resize(200, 20);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { emit valueChanged(value()); });
    connect(this, &QComboBox::editTextChanged, this, [this] {
        if (m_keys.isEmpty())
            emit valueChanged(value());
    });
}

TVeskCaption *TVeskComboBoxEh::caption() const
{
    return m_field->caption();
}

void TVeskComboBoxEh::setItems(const QStringList &items, const QVariantList &keys)
{
    // Read before clear(), while the index still belongs to the old rows and keys.
    const QVariant kept = value();
    clear();
    addItems(items);
    // Keys of another count are dropped as a whole: 3 texts with 2 keys make the texts themselves
    // the values.
    m_keys = keys.size() == items.size() ? keys : QVariantList();
    setValue(kept);
}

QVariant TVeskComboBoxEh::value() const
{
    if (!m_keys.isEmpty()) {
        const int i = currentIndex();
        return i >= 0 && i < m_keys.size() ? m_keys[i] : QVariant();
    }
    const QString text = currentText();
    return text.isEmpty() ? QVariant() : QVariant(text);
}

void TVeskComboBoxEh::setValue(const QVariant &value)
{
    if (value::isNull(value)) {
        setCurrentIndex(-1);
        if (isEditable())
            setEditText(QString());
        return;
    }
    if (!m_keys.isEmpty()) {
        // A key that is not listed gives -1, so nothing is chosen; with keys 10, 20, 30 the value
        // 20 picks row 1.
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

void TVeskComboBoxEh::setEnabled(bool enabled)
{
    m_field->setEnabled(enabled);
}

bool TVeskComboBoxEh::isDropDownOpen() const
{
    return view() && view()->isVisible();
}

void TVeskComboBoxEh::keyPressEvent(QKeyEvent *event)
{
    if (isDropDownOpen()) {
        // The open list keeps the keys, even when they were sent to the field.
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
    // Taken before the base class, which would change the choice on Up and Down.
    if (const int move = VeskField::focusMove(event)) {
        focusNextPrevChild(move > 0);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TVeskComboBoxEh::wheelEvent(QWheelEvent *event)
{
    // Scrolling over a card must not change a choice by accident.
    event->ignore();
}
