#pragma once

// The captioned date edit: "dd.mm.yyyy" typed through a mask, NULL when no digit is entered,
// and a calendar that drops down (Ins, F4, Alt+Down or the button). While the calendar is open
// it keeps the keys: the arrows move its day, Enter takes it, Esc closes it.

#include <QDate>
#include <QLineEdit>
#include <QVariant>

class QCalendarWidget;
class FieldCaption;
class CaptionedField;

class CaptionedDateEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
public:
    explicit CaptionedDateEdit(QWidget *parent = nullptr);

    FieldCaption *caption() const;
    QString dataField() const { return m_dataField; }
    void setDataField(const QString &name) { m_dataField = name; }

    // A QDate, or NULL.
    QVariant value() const;
    void setValue(const QVariant &value);

    void setEnabled(bool enabled);

    bool isDropDownOpen() const;
    void showDropDown();
    // Closes the calendar; with `accept` its day becomes the value.
    void closeDropDown(bool accept);
    QCalendarWidget *calendar() const { return m_calendar; }

signals:
    void valueChanged(const QVariant &value);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QDate shownDate() const;

    CaptionedField *m_field;
    QString m_dataField;
    QString m_emptyText;
    QVariant m_value;
    QCalendarWidget *m_calendar;
};
