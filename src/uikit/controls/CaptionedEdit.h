#pragma once

// The captioned text edit: one line of text, optionally through an entry mask. What the user types
// or pastes goes through the program's entry rules (EntryGuard): no character the database cannot
// keep, no line break (a pasted one becomes a blank).

#include <QLineEdit>
#include <QVariant>

class FieldCaption;
class CaptionedField;

class CaptionedEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
    Q_PROPERTY(QString editMask READ editMask WRITE setEditMask)
    Q_PROPERTY(bool emptyIsNull READ emptyIsNull WRITE setEmptyIsNull)
public:
    explicit CaptionedEdit(QWidget *parent = nullptr);

    FieldCaption *caption() const;

    QString dataField() const { return m_dataField; }
    void setDataField(const QString &name) { m_dataField = name; }

    // The mask in the program's notation ("99.99", "aa.aa.aaaa"); see EditMask.h.
    QString editMask() const { return m_editMask; }
    void setEditMask(const QString &mask);

    // NULL when nothing is entered (with emptyIsNull), otherwise the text; through a mask the
    // text as shown, unfilled places as blanks, trailing blanks removed ("51." for "51.__").
    QVariant value() const;
    void setValue(const QVariant &value);
    // Whether an empty field is NULL (on) or the empty text (off, for columns that refuse NULL).
    bool emptyIsNull() const { return m_emptyIsNull; }
    void setEmptyIsNull(bool on) { m_emptyIsNull = on; }

    // Enabling from code also switches the caption's check mark (see CaptionedField).
    void setEnabled(bool enabled);

signals:
    void valueChanged(const QVariant &value);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    CaptionedField *m_field;
    QString m_dataField;
    QString m_editMask;
    QString m_emptyMaskText;
    bool m_emptyIsNull = true;
};
