#include "uikit/controls/CaptionedDateEdit.h"

#include "uikit/controls/CaptionedField.h"
#include "ground/Value.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QStyle>

namespace
{
const QString kFormat = QStringLiteral("dd.MM.yyyy");
}

CaptionedDateEdit::CaptionedDateEdit(QWidget *parent)
    : QLineEdit(parent), m_field(new CaptionedField(this, true)), m_calendar(new QCalendarWidget(this))
{
    resize(73, 20);
    setInputMask(QStringLiteral("00.00.0000;_"));
    m_emptyText = displayText();

    m_calendar->setWindowFlags(Qt::Popup);
    m_calendar->setObjectName(QStringLiteral("Calendar"));
    m_calendar->setGridVisible(true);
    m_calendar->hide();
    connect(m_calendar, &QCalendarWidget::activated, this, [this] { closeDropDown(true); });
    connect(m_calendar, &QCalendarWidget::clicked, this, [this] { closeDropDown(true); });
    m_calendar->installEventFilter(this);

    QAction *drop = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    drop->setObjectName(QStringLiteral("aDropDown"));
    drop->setToolTip(QStringLiteral("Ins"));
    connect(drop, &QAction::triggered, this, &CaptionedDateEdit::showDropDown);

    connect(this, &QLineEdit::textEdited, this, [this] {
        // A complete day counts at once; a half-typed one only when the field is left.
        const QDate day = shownDate();
        const QVariant now = displayText() == m_emptyText ? QVariant() : day.isValid() ? QVariant(day) : m_value;
        if (now != m_value) {
            m_value = now;
            emit valueChanged(m_value);
        }
    });
}

FieldCaption *CaptionedDateEdit::caption() const
{
    return m_field->caption();
}

QDate CaptionedDateEdit::shownDate() const
{
    return QDate::fromString(displayText(), kFormat);
}

QVariant CaptionedDateEdit::value() const
{
    return m_value;
}

void CaptionedDateEdit::setValue(const QVariant &value)
{
    QVariant day;
    if (!value::isNull(value)) {
        const QDate d = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
        if (d.isValid())
            day = d;
    }
    setText(day.isValid() ? day.toDate().toString(kFormat) : QString());
    // An empty date takes the digits typed next from its start, not after its mask.
    if (!day.isValid())
        setCursorPosition(0);
    if (day != m_value) {
        m_value = day;
        emit valueChanged(m_value);
    }
}

void CaptionedDateEdit::setEnabled(bool enabled)
{
    m_field->setEnabled(enabled);
}

bool CaptionedDateEdit::isDropDownOpen() const
{
    return m_calendar->isVisible();
}

void CaptionedDateEdit::showDropDown()
{
    if (isReadOnly() || isDropDownOpen())
        return;
    const QDate day = m_value.isValid() ? m_value.toDate() : QDate::currentDate();
    m_calendar->setSelectedDate(day);
    m_calendar->adjustSize();
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void CaptionedDateEdit::closeDropDown(bool accept)
{
    if (!isDropDownOpen())
        return;
    m_calendar->hide();
    if (accept)
        setValue(m_calendar->selectedDate());
}

bool CaptionedDateEdit::eventFilter(QObject *watched, QEvent *event)
{
    // Esc in the calendar closes it without taking its day.
    if (watched == m_calendar && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        closeDropDown(false);
        return true;
    }
    return QLineEdit::eventFilter(watched, event);
}

void CaptionedDateEdit::keyPressEvent(QKeyEvent *event)
{
    if (isDropDownOpen()) {
        // The open calendar keeps the keys, even when they were sent to the field.
        if (event->key() == Qt::Key_Escape) {
            closeDropDown(false);
        } else {
            QWidget *view = m_calendar->findChild<QAbstractItemView *>();
            QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
            QApplication::sendEvent(view ? view : static_cast<QWidget *>(m_calendar), &copy);
        }
        event->accept();
        return;
    }
    const bool alt = event->modifiers() == Qt::AltModifier;
    if (event->key() == Qt::Key_Insert || event->key() == Qt::Key_F4 || (alt && event->key() == Qt::Key_Down)) {
        showDropDown();
        event->accept();
        return;
    }
    if (const int move = CaptionedField::focusMove(event)) {
        focusNextPrevChild(move > 0);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CaptionedDateEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // However the focus comes back (a refusal closed, a click), an empty date is typed from its
    // first digit.
    if (displayText() == m_emptyText)
        setCursorPosition(0);
}

void CaptionedDateEdit::focusOutEvent(QFocusEvent *event)
{
    // A day that is not complete or does not exist is not kept: the field shows its value again.
    if (!isDropDownOpen())
        setValue(displayText() == m_emptyText ? QVariant() : m_value);
    QLineEdit::focusOutEvent(event);
}
