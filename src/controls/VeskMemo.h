#pragma once

// The captioned memo: several lines of text with the platform's own keys (Enter makes a new
// line, the arrows move inside the text).

#include <QPlainTextEdit>
#include <QVariant>

class TVeskCaption;
class VeskField;

class TVeskMemo : public QPlainTextEdit
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
    Q_PROPERTY(int maxLines READ maxLines WRITE setMaxLines)
public:
    explicit TVeskMemo(QWidget *parent = nullptr);

    TVeskCaption *caption() const;
    QString dataField() const { return m_dataField; }
    void setDataField(const QString &name) { m_dataField = name; }

    // Kept with the memo for the layout of printed forms; it does not limit input.
    int maxLines() const { return m_maxLines; }
    void setMaxLines(int lines) { m_maxLines = lines; }

    // The text, NULL when it is empty.
    QVariant value() const;
    void setValue(const QVariant &value);

    void setEnabled(bool enabled);

signals:
    void valueChanged(const QVariant &value);

private:
    VeskField *m_field;
    QString m_dataField;
    int m_maxLines = 2;
};
