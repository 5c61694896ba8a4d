#pragma once

// The captioned memo: several lines of text with the platform's own keys (Enter makes a new
// line, the arrows move inside the text). A one-line memo (oneLine) only wraps a long text over
// its lines: Enter goes to the next field and a line break that comes with a paste or a drop
// becomes a blank. What the user types, pastes or drops goes through the program's entry rules
// (EntryGuard); a paste with no text on the clipboard does nothing.

#include <QPlainTextEdit>
#include <QVariant>

class FieldCaption;
class CaptionedField;

class CaptionedMemo : public QPlainTextEdit
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
    Q_PROPERTY(int maxLines READ maxLines WRITE setMaxLines)
    Q_PROPERTY(bool oneLine READ oneLine WRITE setOneLine)
public:
    explicit CaptionedMemo(QWidget *parent = nullptr);

    FieldCaption *caption() const;
    QString dataField() const { return m_dataField; }
    void setDataField(const QString &name) { m_dataField = name; }

    // Kept with the memo for the layout of printed forms; it does not limit input.
    int maxLines() const { return m_maxLines; }
    void setMaxLines(int lines) { m_maxLines = lines; }

    bool oneLine() const { return m_oneLine; }
    void setOneLine(bool on) { m_oneLine = on; }

    // The text, NULL when it is empty.
    QVariant value() const;
    void setValue(const QVariant &value);

    void setEnabled(bool enabled);

signals:
    void valueChanged(const QVariant &value);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void keepEntryRules();

    CaptionedField *m_field;
    QString m_dataField;
    int m_maxLines = 2;
    bool m_oneLine = false;
    bool m_programSets = false; // the text comes from the program (setValue), not from the user
};
