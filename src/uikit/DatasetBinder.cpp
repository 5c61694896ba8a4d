/*
 * Keeps captioned controls and the current row of one dataset in step, in both directions. Dataset
 * signals lead to load, which passes currentValue to each binding's show function. A control's
 * valueChanged leads to controlChanged, which writes to the dataset and then refreshes the other
 * controls on that field. Two flags break the loop: m_loading makes controlChanged ignore changes
 * caused by filling a control, and m_writing keeps stateChanged from reloading over a value being
 * entered.
 */
#include "uikit/DatasetBinder.h"

#include "uikit/controls/FieldCheckBox.h"
#include "uikit/controls/CaptionedComboBox.h"
#include "uikit/controls/CaptionedDateEdit.h"
#include "uikit/controls/CaptionedEdit.h"
#include "uikit/controls/CaptionedLookupCombo.h"
#include "uikit/controls/CaptionedMemo.h"
#include "uikit/controls/CaptionedNumberEdit.h"
#include "data/Dataset.h"
#include "uikit/ExceptionGuard.h"

namespace
{

// Wires one kind of control: how to show a value and where its changes come from.
template <class Control>
bool wire(QWidget *widget, const QString &field, std::function<void(const QVariant &)> &show,
          QMetaObject::Connection &changed, DatasetBinder *binder,
          const std::function<void(QWidget *, const QVariant &)> &onChange)
{
    // A widget of another class leaves `show` and `changed` untouched, so bind can go on to the
    // next kind in its chain.
    auto *control = qobject_cast<Control *>(widget);
    if (!control)
        return false;
    control->setDataField(field);
    // Holds a plain pointer, so loadOne checks the binding's QPointer before it calls this.
    show = [control](const QVariant &v) { control->setValue(v); };
    changed = QObject::connect(control, &Control::valueChanged, binder,
                               [control, onChange](const QVariant &v) { onChange(control, v); });
    return true;
}

} // namespace

DatasetBinder::DatasetBinder(QObject *parent) : QObject(parent) {}

DatasetBinder::~DatasetBinder()
{
    // QObject would drop these connections too, but only in its own destructor, when m_bindings is
    // already gone and a late signal would reach a handler that uses it.
    for (Binding &b : m_bindings) {
        disconnect(b.changed);
        disconnect(b.destroyed);
    }
}

void DatasetBinder::setDataset(Dataset *dataset)
{
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    if (dataset) {
        connect(dataset, &Dataset::opened, this, &DatasetBinder::load);
        connect(dataset, &Dataset::closed, this, &DatasetBinder::load);
        connect(dataset, &Dataset::currentChanged, this, &DatasetBinder::load);
        connect(dataset, &Dataset::rowChanged, this, [this](int row) {
            if (m_dataset && row == m_dataset->recNo())
                load();
        });
        connect(dataset, &Dataset::stateChanged, this, [this] {
            // The state change that a control's own change caused must not overwrite it.
            if (!m_writing)
                load();
        });
    }
    // Runs for a null dataset as well: currentValue then gives an invalid QVariant, which replaces
    // the old row's values.
    load();
}

int DatasetBinder::indexOf(const QWidget *control) const
{
    for (int i = 0; i < m_bindings.size(); ++i) {
        if (m_bindings[i].control == control)
            return i;
    }
    return -1;
}

bool DatasetBinder::isBound(const QWidget *control) const
{
    return indexOf(control) >= 0;
}

QWidget *DatasetBinder::controlOf(const QString &field) const
{
    for (const Binding &b : m_bindings) {
        if (b.control && b.field.compare(field, Qt::CaseInsensitive) == 0)
            return b.control;
    }
    return nullptr;
}

bool DatasetBinder::bind(QWidget *control, const QString &field)
{
    if (!control)
        return false;
    // Keeps one binding per control, as indexOf expects, and stops the old connection from
    // delivering each change a second time.
    unbind(control);
    Binding b;
    b.control = control;
    // Upper case lets controlChanged compare fields with a plain ==.
    b.field = field.toUpper();
    const auto onChange = [this](QWidget *w, const QVariant &v) { controlChanged(w, v); };
    const bool known = wire<CaptionedEdit>(control, field, b.show, b.changed, this, onChange) ||
                       wire<CaptionedDateEdit>(control, field, b.show, b.changed, this, onChange) ||
                       wire<CaptionedNumberEdit>(control, field, b.show, b.changed, this, onChange) ||
                       wire<CaptionedComboBox>(control, field, b.show, b.changed, this, onChange) ||
                       wire<CaptionedLookupCombo>(control, field, b.show, b.changed, this, onChange) ||
                       wire<CaptionedMemo>(control, field, b.show, b.changed, this, onChange) ||
                       wire<FieldCheckBox>(control, field, b.show, b.changed, this, onChange);
    if (!known)
        return false;
    b.destroyed = connect(control, &QObject::destroyed, this, [this, control] {
        const int i = indexOf(control);
        if (i >= 0)
            m_bindings.remove(i);
    });
    m_bindings.push_back(b);
    loadOne(m_bindings.back());
    return true;
}

void DatasetBinder::unbind(QWidget *control)
{
    const int i = indexOf(control);
    if (i < 0)
        return;
    disconnect(m_bindings[i].changed);
    disconnect(m_bindings[i].destroyed);
    m_bindings.remove(i);
}

QVariant DatasetBinder::currentValue(const QString &field) const
{
    // A recNo below 0 means there is no current row, as opposed to row 0, the first one.
    if (!m_dataset || !m_dataset->isOpen() || m_dataset->recNo() < 0)
        return QVariant();
    return m_dataset->value(field);
}

void DatasetBinder::loadOne(Binding &b)
{
    if (!b.control || !b.show)
        return;
    // Restored rather than cleared, so that a load nested inside `show` does not end the outer
    // one's protection.
    const bool was = m_loading;
    m_loading = true;
    b.show(currentValue(b.field));
    m_loading = was;
}

void DatasetBinder::load()
{
    for (Binding &b : m_bindings)
        loadOne(b);
}

void DatasetBinder::controlChanged(QWidget *control, const QVariant &value)
{
    if (m_loading || m_writing || !m_dataset)
        return;
    const int i = indexOf(control);
    if (i < 0)
        return;
    // A copy, because the dataset calls below emit signals, and a handler that binds or unbinds
    // would shift m_bindings.
    const QString field = m_bindings[i].field;
    if (!m_dataset->hasField(field))
        return;
    m_writing = true;
    // If an exception got past this call, m_writing would stay true and later changes would be
    // ignored.
    ExceptionGuard::guarded([&] {
        Dataset::State state = m_dataset->state();
        if (state == Dataset::State::Browse && m_autoEdit && m_dataset->recNo() >= 0) {
            m_dataset->edit();
            // Read again, since the write below depends on the state edit() really reached. With
            // auto-edit off a browsed row stays in Browse and the value is not written.
            state = m_dataset->state();
        }
        if (state == Dataset::State::Edit || state == Dataset::State::Insert)
            m_dataset->setValue(field, value);
    });
    m_writing = false;
    // Other controls on the same field show what was entered.
    for (Binding &b : m_bindings) {
        if (b.control != control && b.field == field)
            loadOne(b);
    }
}

Dataset *DatasetBinder::dataset() const
{
    return m_dataset.data();
}
