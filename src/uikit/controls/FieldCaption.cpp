/*
 * Paints the caption of a field and places it, with its check mark, against the field's geometry.
 * The caption does not follow the field by itself: place() has to run again after the field moves
 * or changes size. setChecked() keeps the on/off state, but enabling the field and showing the
 * mark are only asked for by signals. The mark is a sibling of the caption, not its child, so it
 * is placed and deleted separately.
 */
#include "uikit/controls/FieldCaption.h"

#include "uikit/controls/CaptionMark.h"
#include "uikit/controls/ControlColors.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QSignalBlocker>

// The caption and the mark take the parent the control has at this moment, so the control must
// already be in its parent widget.
FieldCaption::FieldCaption(QWidget *control) : QLabel(control->parentWidget()), m_control(control)
{
    setObjectName(QStringLiteral("VeskCaption"));
    setFont(control->font());
    m_mark = new CaptionMark(control->parentWidget());
    m_mark->setObjectName(QStringLiteral("CheckBox"));
    m_mark->resize(MarkWidth, MarkWidth);
    m_mark->setToolTip(QStringLiteral("Отключить"));
    connect(m_mark, &ChevronToggle::clicked, this, &FieldCaption::markClicked);
}

FieldCaption::~FieldCaption()
{
    // The mark may already have gone with the parent that both share.
    delete m_mark.data();
}

void FieldCaption::applyFieldLabel(const QString &label, const QString &constraintMessage)
{
    // setPlainCaption() clears this flag, so a later binding cannot replace the window's own text
    // or tooltip.
    if (!m_captionField)
        return;
    setText(label);
    setToolTip(constraintMessage);
}

void FieldCaption::setCaptionWidth(int width)
{
    m_captionWidth = width;
    place();
}

void FieldCaption::setPlainCaption(const QString &text, int width)
{
    setCaptionField(false);
    setCheckedVisible(false);
    setText(text);
    setCaptionWidth(width);
}

void FieldCaption::setAnchor(Anchor anchor)
{
    // The anchor changes the geometry and so needs place(); the alignment changes only the
    // painting.
    m_anchor = anchor;
    place();
    update();
}

void FieldCaption::setCaptionAlignment(CaptionAlignment alignment)
{
    m_alignment = alignment;
    update();
}

void FieldCaption::setChecked(bool checked)
{
    if (m_checked == checked)
        return;
    // The state is stored before the signals, so a slot that asks isChecked() gets the new value.
    // The mark is blocked while it follows, so it does not report the change back.
    m_checked = checked;
    {
        const QSignalBlocker block(m_mark);
        m_mark->setChecked(checked);
    }
    emit checkedChanged(checked);
    emit enablingRequested();
    // The tooltip names what the next click will do, not the present state.
    m_mark->setToolTip(checked ? QStringLiteral("Отключить") : QStringLiteral("Включить"));
}

void FieldCaption::setCheckedVisible(bool visible)
{
    m_checkedVisible = visible;
    emit visibilityRequested();
}

// The click has already switched the mark, so its state is taken over. Whether the field is
// enabled is asked only afterwards, because slots of setChecked() may have changed that.
void FieldCaption::markClicked()
{
    setChecked(m_mark->isChecked());
    // A field just switched on is where the user wants to type next.
    if (m_checked && m_control && m_control->isEnabled())
        m_control->setFocus(Qt::MouseFocusReason);
}

void FieldCaption::place()
{
    if (!m_control)
        return;
    const QRect field = m_control->geometry();
    // With the field at x 200 and a caption width of 150, the caption runs from 50 for 144 pixels
    // and ends 6 before the field.
    if (m_anchor == AnchorLeft) {
        setGeometry(field.left() - m_captionWidth, field.top(), m_captionWidth - Gap, field.height());
    } else {
        const int h = fontMetrics().height();
        setGeometry(field.left(), field.top() - h - Gap, field.width(), h);
    }
    // This reads the caption's new position, so it must come after setGeometry(): a caption at 50
    // puts the mark at 38.
    m_mark->setGeometry(x() - MarkWidth, y(), MarkWidth, height());
}

int FieldCaption::textBaseline() const
{
    const QFontMetrics own = fontMetrics();
    if (m_anchor != AnchorLeft || m_alignment != AlignLeft || !m_control)
        return own.ascent();
    const QFontMetrics field(m_control->font());
    // A field 24 high with a font of height 16 and ascent 12 gives (24 - 16 + 1) / 2 + 12 = 16.
    // The bounds at the end keep the text within the caption's height; in a caption too low for
    // its font, the ascent wins.
    int line;
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(m_control.data())) {
        // A memo's text starts at the top of its view, inside the document's margin.
        line = memo->viewport()->geometry().top() + int(memo->document()->documentMargin()) + field.ascent();
    } else {
        // One-line fields (edits, dates, numbers, lists) centre their line, as QLineEdit does.
        line = (m_control->height() - field.height() + 1) / 2 + field.ascent();
    }
    // The caption's top is the field's top (place()).
    return qBound(own.ascent(), line + m_control->y() - y(), qMax(own.ascent(), height() - own.descent()));
}

void FieldCaption::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(isEnabled() ? QColor(Qt::black) : ControlColors::buttonShadow());
    if (m_anchor == AnchorLeft && m_alignment == AlignLeft) {
        // On the field's text line, flush right.
        const int x = width() - fontMetrics().horizontalAdvance(text());
        // A text wider than the caption gets a negative x, so its start is cut off and its end
        // stays next to the field.
        p.drawText(QPoint(x, textBaseline()), text());
        return;
    }
    int flags = Qt::TextSingleLine | Qt::TextDontClip;
    if (m_anchor == AnchorLeft) {
        flags |= Qt::AlignRight;
        // Beside the field, the two remaining alignments choose the height of the text, bottom or
        // middle; both stay flush right.
        flags |= m_alignment == AlignRight ? Qt::AlignBottom : Qt::AlignVCenter;
    } else {
        flags |= Qt::AlignTop;
        flags |= m_alignment == AlignLeft    ? Qt::AlignLeft
                 : m_alignment == AlignRight ? Qt::AlignRight
                                             : Qt::AlignHCenter;
    }
    p.drawText(rect(), flags, text());
}
