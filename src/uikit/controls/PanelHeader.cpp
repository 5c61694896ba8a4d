/*
 * Holds a panel's title and toggle and draws the line under them. Clicks on the title are caught
 * by an event filter and sent on as titleClicked(), while the toggle's own signal is left to the
 * panel. The children get no geometry here; the owner has to place them.
 */
#include "uikit/controls/PanelHeader.h"

#include "uikit/controls/ChevronToggle.h"
#include "uikit/controls/ControlColors.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

PanelHeader::PanelHeader(QWidget *panel) : QWidget(panel)
{
    setObjectName(QStringLiteral("fPHeader"));
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lHeader"));
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_title->setWordWrap(true);
    m_title->setAttribute(Qt::WA_TranslucentBackground);
    m_title->installEventFilter(this);
    m_toggle = new ChevronToggle(this);
    m_toggle->setObjectName(QStringLiteral("cHeader"));
}

void PanelHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(ControlColors::frame());
    const int y = height() - 3;
    p.drawLine(5, y, width() - 6, y);
}

bool PanelHeader::eventFilter(QObject *watched, QEvent *event)
{
    // Only the release of the left button counts, and the event still goes on to the label.
    if (watched == m_title && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        emit titleClicked();
    return QWidget::eventFilter(watched, event);
}
