#pragma once

// The captioned combo box: a list of texts, optionally with a key per text (then the key is the
// value). Up, Down and Enter move between fields while the list is closed; an open list keeps
// them. The mouse wheel never changes the choice.

#include <QComboBox>
#include <QVariant>
#include <QVariantList>

class TVeskCaption;
class VeskField;

class TVeskComboBoxEh : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
public:
    explicit TVeskComboBoxEh(QWidget *parent = nullptr);

    TVeskCaption *caption() const;
    QString dataField() const { return m_dataField; }
    void setDataField(const QString &name) { m_dataField = name; }

    // The texts shown and, when given (same count), the values they stand for.
    void setItems(const QStringList &items, const QVariantList &keys = QVariantList());

    // With keys: the key of the chosen text; without: the text. NULL when nothing is chosen.
    QVariant value() const;
    void setValue(const QVariant &value);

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
    QVariantList m_keys;
};
