#pragma once

// What the two captioned drop-down lists share: the caption and its check mark, the data field
// name, and the keys: Up, Down and Enter move between fields while the list is closed, an open
// list keeps every key, F4, Alt+Down and Ins open it, and the mouse wheel never changes the
// choice. A choice field (not editable) steps through its values with Space (round) and
// Left/Right, so a choice is made without opening the list; its hint says so. Text typed into
// an editable list follows the entry rules of every text field (EntryGuard).

#include <QComboBox>
#include <QVariant>

class FieldCaption;
class CaptionedField;

class ComboFieldBase : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
public:
    explicit ComboFieldBase(QWidget *parent = nullptr);

    FieldCaption *caption() const;
    QString dataField() const { return m_dataField; }
    void setDataField(const QString &name) { m_dataField = name; }

    void setEnabled(bool enabled);
    bool isDropDownOpen() const;

    // The keys of the field, as its hint shows them (a choice field has more).
    QString keysHint() const;
    // Makes the hint follow the field's kind (call after setEditable).
    void showKeysHint();

signals:
    void valueChanged(const QVariant &value);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    // An editable list's line edit follows the program's entry rules (EntryGuard).
    void childEvent(QChildEvent *event) override;

private:
    // Moves the choice by `step` rows; `round` goes on from the last row to the first.
    void stepChoice(int step, bool round);

    CaptionedField *m_field;
    QString m_dataField;
};
