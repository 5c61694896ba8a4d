#pragma once

// The check box of cards: no caption of its own; its two states stand for two stored values, and
// the grey state (when allowed) for NULL. Up, Down and Enter move between fields.

#include <QCheckBox>
#include <QVariant>

class CaptionedField;

class FieldCheckBox : public QCheckBox
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
public:
    explicit FieldCheckBox(QWidget *parent = nullptr);

    QString dataField() const { return m_dataField; }
    void setDataField(const QString &name) { m_dataField = name; }

    // The values stored for the unchecked and the checked state (default false and true).
    void setValues(const QVariant &unchecked, const QVariant &checked);

    // The stored value of the state; NULL in the grey state.
    QVariant value() const;
    // The state whose stored value equals `value`; anything else (NULL included) is grey when
    // the grey state is allowed, unchecked otherwise.
    void setValue(const QVariant &value);

signals:
    void valueChanged(const QVariant &value);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    CaptionedField *m_field;
    QString m_dataField;
    QVariant m_unchecked = false;
    QVariant m_checked = true;
};
