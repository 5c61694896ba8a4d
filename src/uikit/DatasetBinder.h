#pragma once

// The data source of a window: points at one Dataset and keeps captioned controls bound to its
// fields. A bound control shows the current row (the edit buffer while the row is edited) and
// follows every move of the cursor, re-read and change of state; what the user enters goes into
// the dataset with setValue while it is in edit or insert state. With auto-edit on (the default)
// the first change made to a browsed row puts the dataset into edit state, as data-aware
// controls do.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

class Dataset;
class QWidget;

class DatasetBinder : public QObject
{
    Q_OBJECT
public:
    explicit DatasetBinder(QObject *parent = nullptr);
    ~DatasetBinder() override;

    void setDataset(Dataset *dataset);
    Dataset *dataset() const;

    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool on) { m_autoEdit = on; }

    // Binds any captioned control of the program (CaptionedEdit, CaptionedDateEdit,
    // CaptionedNumberEdit, CaptionedComboBox, CaptionedLookupCombo, CaptionedMemo, FieldCheckBox) to
    // `field`, sets the control's dataField and shows the current value. False for a widget of
    // another kind. Binding a control again moves it to the new field.
    bool bind(QWidget *control, const QString &field);
    void unbind(QWidget *control);
    bool isBound(const QWidget *control) const;
    // The first control bound to `field`, or none.
    QWidget *controlOf(const QString &field) const;

    // Shows the current row in every bound control.
    void load();

private:
    struct Binding {
        QPointer<QWidget> control;
        QString field;
        std::function<void(const QVariant &)> show;
        QMetaObject::Connection changed;
        QMetaObject::Connection destroyed;
    };

    void loadOne(Binding &b);
    QVariant currentValue(const QString &field) const;
    void controlChanged(QWidget *control, const QVariant &value);
    int indexOf(const QWidget *control) const;

    QPointer<Dataset> m_dataset;
    QVector<Binding> m_bindings;
    bool m_autoEdit = true;
    bool m_loading = false; // controls are being filled from the dataset
    bool m_writing = false; // a control's change is going into the dataset
};
