#pragma once

// The captioned lookup combo box: the user chooses a row of a list by its text, the value is the
// row's key. Keys and wheel as in the other drop-down fields.

#include <QComboBox>
#include <QVariant>
#include <QVariantList>

class TVeskCaption;
class VeskField;

class TVeskLookupComboBoxEh : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
public:
    explicit TVeskLookupComboBoxEh(QWidget *parent = nullptr);

    TVeskCaption *caption() const;
    QString dataField() const { return m_dataField; }
    void setDataField(const QString &name) { m_dataField = name; }

    // The list: one text and one key per row. The chosen key is kept when it is still listed.
    void setList(const QStringList &texts, const QVariantList &keys);

    // The key of the chosen row, NULL when none is chosen.
    QVariant value() const;
    // Chooses the row with this key (none when it is not listed or NULL).
    void setValue(const QVariant &key);

    void setEnabled(bool enabled);
    bool isDropDownOpen() const;

signals:
    void valueChanged(const QVariant &value);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    VeskField *m_field;
    QString m_dataField;
};
