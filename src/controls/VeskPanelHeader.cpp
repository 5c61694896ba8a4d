/*
 * Paints the bar with its line and turns a left click on the title label into titleClicked; the
 * toggle is a separate child, reached through toggle().
 */
#include "controls/VeskPanelHeader.h"

#include "controls/VeskCheck.h"
#include "controls/VeskColors.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

TVeskPanelHeader::TVeskPanelHeader(QWidget *panel) : QWidget(panel)
{
    setObjectName(QStringLiteral("fPHeader"));
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lHeader"));
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_title->setWordWrap(true);
    m_title->setAttribute(Qt::WA_TranslucentBackground);
    // QLabel has no click signal of its own, so its mouse releases are watched in eventFilter().
    m_title->installEventFilter(this);
    m_toggle = new TVeskCheck(this);
    m_toggle->setObjectName(QStringLiteral("cHeader"));
}

void TVeskPanelHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(VeskColors::frame());
    const int y = height() - 3;
    // In a bar 200 wide and 24 high the line runs at y 21 from x 5 to 194, leaving 5 pixels clear
    // on both sides.
    p.drawLine(5, y, width() - 6, y);
}

bool TVeskPanelHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_title && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        emit titleClicked();
    return QWidget::eventFilter(watched, event);
}
