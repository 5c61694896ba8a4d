#include "uikit/controls/CaptionedMemo.h"

#include "uikit/controls/EntryGuard.h"
#include "uikit/controls/CaptionedField.h"
#include "ground/Value.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

CaptionedMemo::CaptionedMemo(QWidget *parent) : QPlainTextEdit(parent), m_field(new CaptionedField(this, true))
{
    resize(200, 19);
    // No bevel, a single-line border.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setTabChangesFocus(true);
    // First the entry rules, so that the value announced is the kept text.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { keepEntryRules(); });
    connect(this, &QPlainTextEdit::textChanged, this, [this] { emit valueChanged(value()); });
}

FieldCaption *CaptionedMemo::caption() const
{
    return m_field->caption();
}

QVariant CaptionedMemo::value() const
{
    const QString text = toPlainText();
    return text.isEmpty() ? QVariant() : QVariant(text);
}

void CaptionedMemo::setValue(const QVariant &value)
{
    const QString text = value::isNull(value) ? QString() : value::toText(value);
    if (text == toPlainText())
        return;
    m_programSets = true;
    setPlainText(text);
    m_programSets = false;
}

void CaptionedMemo::setEnabled(bool enabled)
{
    m_field->setEnabled(enabled);
}

void CaptionedMemo::keyPressEvent(QKeyEvent *event)
{
    if (m_oneLine && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (CaptionedField::focusMove(event) > 0) {
            focusNextPrevChild(true);
            event->accept();
        } else {
            event->ignore(); // Shift+Enter and the like make no line either; the card may want them
        }
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool CaptionedMemo::canInsertFromMimeData(const QMimeData *source) const
{
    return !EntryGuard::textOf(source).isEmpty();
}

void CaptionedMemo::insertFromMimeData(const QMimeData *source)
{
    // Only the plain text of a paste or a drop, and only when there is one: the clipboard may be
    // empty or hold just a picture.
    const QString text = EntryGuard::textOf(source);
    if (text.isEmpty() || isReadOnly())
        return;
    EntryText::Cleaned cleaned;
    EntryGuard::takeUserText(this, text, -1, m_oneLine ? EntryText::Lines::One : EntryText::Lines::Many, cleaned);
    if (!cleaned.text.isEmpty())
        insertPlainText(cleaned.text);
}

void CaptionedMemo::keepEntryRules()
{
    if (m_programSets)
        return;
    const QString text = toPlainText();
    EntryText::Cleaned cleaned;
    if (!EntryGuard::takeUserText(this, text, textCursor().position(),
                                  m_oneLine ? EntryText::Lines::One : EntryText::Lines::Many, cleaned))
        return;
    setPlainText(cleaned.text);
    QTextCursor c = textCursor();
    c.setPosition(int(qBound<qsizetype>(0, cleaned.cursor, cleaned.text.size())));
    setTextCursor(c);
}
