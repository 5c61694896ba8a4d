#pragma once

// The captioned number edit. Typing is limited to what the field can hold: the integer places
// (maximum length less the decimals and the separator), the decimals, a sign only where the range
// allows negatives; "." and "," both stand for the decimal separator. A key or a paste that would
// leave more than that is refused as it comes, so leaving the field never changes the number; it
// only turns NULL into 0 (the default exit handler). Shown by the display format while the field
// does not have the focus.

#include "common/NumberText.h"

#include <QLineEdit>
#include <QVariant>

#include <functional>

class FieldCaption;
class CaptionedField;

class CaptionedNumberEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
    Q_PROPERTY(bool kolvo READ kolvo WRITE setKolvo)
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength)
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals)
public:
    explicit CaptionedNumberEdit(QWidget *parent = nullptr);

    FieldCaption *caption() const;
    QString dataField() const { return m_dataField; }
    void setDataField(const QString &name) { m_dataField = name; }

    bool kolvo() const { return m_rules.kolvo; }
    void setKolvo(bool on) { m_rules.kolvo = on; }
    // Hides QLineEdit::maxLength: the number's length in characters, separator included.
    int maxLength() const { return m_rules.maxLength; }
    void setMaxLength(int length) { m_rules.maxLength = length; }
    int decimals() const { return m_rules.decimals; }
    void setDecimals(int decimals);
    void setRange(double minValue, double maxValue);
    double minValue() const { return m_rules.minValue; }
    double maxValue() const { return m_rules.maxValue; }
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format);
    const NumberRules &rules() const { return m_rules; }

    // The separators of every number edit (the program's regional settings).
    static void setSeparators(QChar decimal, QChar thousands);

    // NULL, Money (2 decimals), qint64 (no decimals) or double (quantities, other decimals).
    QVariant value() const { return m_value; }
    void setValue(const QVariant &value);

    // Runs when the field is left; the default turns NULL into 0. An empty handler means none.
    void setExitHandler(std::function<void()> handler) { m_exitHandler = std::move(handler); }

    void setEnabled(bool enabled);

signals:
    void valueChanged(const QVariant &value);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showValue();
    void takeText(const QString &text);

    CaptionedField *m_field;
    QString m_dataField;
    NumberRules m_rules;
    QString m_displayFormat;
    QVariant m_value;
    std::function<void()> m_exitHandler;
};
