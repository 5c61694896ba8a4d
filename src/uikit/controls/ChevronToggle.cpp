/*
 * The mouse handlers keep the hot and pressed flags, and painting turns them, with the checked
 * state, into a colour and a direction. Clicks and code both change the state through
 * setChecked(), so either way checkedChanged is emitted once per real change.
 */
#include "uikit/controls/ChevronToggle.h"

#include "uikit/controls/ControlColors.h"

#include <QMouseEvent>
#include <QPainter>

ChevronToggle::ChevronToggle(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    resize(12, 12);
}

void ChevronToggle::setChecked(bool checked)
{
    if (m_checked == checked)
        return;
    m_checked = checked;
    update();
    emit checkedChanged(checked);
}

QColor ChevronToggle::markColor() const
{
    // Pressed goes before hot, since the mouse is normally over the toggle while it is pressed.
    if (m_pressed)
        return ControlColors::pressed();
    if (m_hot)
        return ControlColors::hot();
    return m_checked ? ControlColors::grey() : ControlColors::lightGrey();
}

void ChevronToggle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(backgroundRole()));
    // The drawing of a 12 x 12 toggle around (6, 6), moved with the centre of a larger one.
    const int dx = width() / 2 - 6;
    // With a height of 20, dy is 20 / 2 - 6 = 4, so a point at y = 5 is drawn at y = 9.
    const int dy = height() / 2 - 6;
    // Each chevron is two lines one pixel apart, and the second chevron lies 4 pixels below the
    // first.
    static const QPoint up[4][3] = {
        {{2, 4}, {5, 1}, {9, 5}}, {{2, 5}, {5, 2}, {9, 6}}, {{2, 8}, {5, 5}, {9, 9}}, {{2, 9}, {5, 6}, {9, 10}}};
    static const QPoint down[4][3] = {
        {{2, 1}, {5, 4}, {9, 0}}, {{2, 2}, {5, 5}, {9, 1}}, {{2, 5}, {5, 8}, {9, 4}}, {{2, 6}, {5, 9}, {9, 5}}};
    p.setPen(QPen(markColor(), 1));
    const auto &lines = m_checked ? up : down;
    for (const auto &line : lines) {
        QPoint pts[3];
        for (int i = 0; i < 3; ++i)
            pts[i] = line[i] + QPoint(dx, dy);
        p.drawPolyline(pts, 3);
    }
}

void ChevronToggle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    update();
}

void ChevronToggle::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    update();
    // Qt sends the release here even when the mouse has left the toggle; letting go outside
    // cancels the click.
    if (rect().contains(event->position().toPoint())) {
        setChecked(!m_checked);
        emit clicked();
    }
}

void ChevronToggle::enterEvent(QEnterEvent *)
{
    m_hot = true;
    update();
}

void ChevronToggle::leaveEvent(QEvent *)
{
    m_hot = false;
    update();
}
