/*
 * Folds a panel down to its header and back, and draws its frame lines. The toggle, the title and
 * program calls all go through setChecked(), which stores the state, lets applyChecked() hide or
 * show the contents and resize the panel, and then emits the signal. While the panel is folded,
 * resizeEvent() holds the header height and keeps the height asked for in m_restoreHeight for the
 * next unfolding. m_toggling tells the panel's own resizes from those that come from outside.
 */
#include "uikit/controls/TitledPanel.h"

#include "uikit/controls/ChevronToggle.h"
#include "uikit/controls/ControlColors.h"
#include "uikit/controls/PanelHeader.h"

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

namespace
{

void setTitleColor(QLabel *title, const QColor &color)
{
    QPalette pal = title->palette();
    pal.setColor(QPalette::WindowText, color);
    title->setPalette(pal);
}

} // namespace

TitledPanel::TitledPanel(QWidget *parent) : QFrame(parent), m_header(new PanelHeader(this))
{
    setFrameShape(QFrame::NoFrame);
    resize(250, 150);
    m_header->title()->setText(QStringLiteral("Title caption"));
    QFont font = this->font();
    font.setBold(true);
    m_header->title()->setFont(font);
    setTitleColor(m_header->title(), ControlColors::grey());
    // The toggle must start in the state m_checked has, since setChecked() does nothing when the
    // state is unchanged.
    m_header->toggle()->setChecked(true);
    connect(m_header->toggle(), &ChevronToggle::clicked, this, [this] { setChecked(m_header->toggle()->isChecked()); });
    connect(m_header, &PanelHeader::titleClicked, this, [this] {
        // With the toggle hidden, the title does not fold the panel either.
        if (m_checkedVisible)
            setChecked(!m_checked);
    });
    setColorDefault(true);
    // Setting the default height again places the toggle and the title and sets the margins for
    // the first time.
    setHeaderHeight(m_headerHeight);
}

QString TitledPanel::header() const
{
    return m_header->title()->text();
}

void TitledPanel::setHeader(const QString &text)
{
    m_header->title()->setText(text);
}

QFont TitledPanel::headerFont() const
{
    return m_header->title()->font();
}

void TitledPanel::setHeaderFont(const QFont &font)
{
    m_header->title()->setFont(font);
}

QLabel *TitledPanel::titleLabel() const
{
    return m_header->title();
}

ChevronToggle *TitledPanel::toggle() const
{
    return m_header->toggle();
}

void TitledPanel::setHeaderVisible(bool visible)
{
    m_headerVisible = visible;
    m_header->setVisible(visible);
    placeTitle();
    updateMargins();
}

void TitledPanel::setHeaderHeight(int height)
{
    m_headerHeight = height;
    m_header->toggle()->setGeometry(2, 2, height - 4, height - 4);
    placeTitle();
    updateMargins();
}

void TitledPanel::setCheckedVisible(bool visible)
{
    m_checkedVisible = visible;
    m_header->toggle()->setVisible(visible);
    placeTitle();
}

void TitledPanel::setBottomLine(bool on)
{
    m_bottomLine = on;
    update();
}

void TitledPanel::setPaddingBevel(bool on)
{
    m_paddingBevel = on;
    update();
}

void TitledPanel::setColorDefault(bool on)
{
    // Switching this off clears only the flag; the palette stays until someone sets another.
    m_colorDefault = on;
    if (on) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, ControlColors::panel());
        setPalette(pal);
        setAutoFillBackground(true);
    }
}

void TitledPanel::setBevel(int edges, int width)
{
    m_bevelEdges = edges;
    m_bevelWidth = width;
    update();
}

void TitledPanel::setPadding(const QMargins &padding)
{
    m_padding = padding;
    updateMargins();
    update();
}

void TitledPanel::updateMargins()
{
    QMargins m = m_padding;
    // A top padding of 5 under a header of 20 gives 25, or 5 with the header hidden. m_padding
    // itself stays unchanged, so repeated calls do not add up.
    m.setTop(m.top() + (m_headerVisible ? m_headerHeight : 0));
    setContentsMargins(m);
}

void TitledPanel::placeTitle()
{
    // Shown: across the top. Hidden: just above the panel's top edge, taking no room.
    m_header->setGeometry(0, m_headerVisible ? 0 : -m_headerHeight, width(), m_headerHeight);
    // The toggle takes a square as wide as the header is high: at height 20 the title starts at
    // 20, without the toggle at 4.
    const int left = m_checkedVisible ? m_headerHeight : 4;
    m_header->title()->setGeometry(left, 1, width() - m_headerHeight - 2, m_headerHeight - 2);
}

void TitledPanel::setChecked(bool checked)
{
    // Folding twice would save the contents as hidden and the header height as the one to restore,
    // so an unchanged state must stop here.
    if (m_checked == checked)
        return;
    m_checked = checked;
    m_header->toggle()->setChecked(checked);
    applyChecked();
    emit checkedChanged(checked);
}

void TitledPanel::applyChecked()
{
    m_toggling = true;
    QList<QWidget *> contents;
    // Child windows such as dialogs are left out; they do not lie in the panel.
    for (QObject *child : children())
        if (auto *w = qobject_cast<QWidget *>(child); w && w != m_header && !w->isWindow())
            contents << w;
    if (!m_checked) {
        m_savedVisible.clear();
        for (QWidget *w : contents) {
            // isHidden() is asked because isVisible() is also false for every child while the
            // panel itself is not shown.
            m_savedVisible << !w->isHidden();
            w->hide();
        }
        setTitleColor(m_header->title(), ControlColors::lightGrey());
        // The height is taken before the resize: a panel 150 high keeps 150 here and shrinks to
        // 20.
        m_restoreHeight = height();
        resize(width(), m_headerHeight);
    } else {
        // Saved states are matched by position, so the children must keep their order while
        // folded. Those added at the end meanwhile have no saved state and stay as they are.
        for (int i = 0; i < contents.size(); ++i)
            if (i < m_savedVisible.size())
                contents[i]->setVisible(m_savedVisible[i]);
        m_savedVisible.clear();
        setTitleColor(m_header->title(), ControlColors::grey());
        resize(width(), m_restoreHeight);
    }
    updateGeometry();
    m_toggling = false;
}

QSize TitledPanel::sizeHint() const
{
    // A layout asks for this after updateGeometry() and so gives a folded panel only the header's
    // height.
    if (!m_checked)
        return QSize(QFrame::sizeHint().width(), m_headerHeight);
    return QFrame::sizeHint();
}

void TitledPanel::resizeEvent(QResizeEvent *event)
{
    if (!m_checked && !m_toggling && event->size().height() != m_headerHeight) {
        // A collapsed panel keeps its header height; the height asked for waits for expanding.
        m_restoreHeight = event->size().height();
        // If a minimum height stops the panel above the header height, the nested resizeEvent()
        // would take that height as the one to restore; the flag prevents it.
        m_toggling = true;
        resize(event->size().width(), m_headerHeight);
        m_toggling = false;
    }
    placeTitle();
    QFrame::resizeEvent(event);
}

void TitledPanel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    const int w = width();
    const int h = height();
    if (m_bevelEdges && m_bevelWidth > 0) {
        const int bw = m_bevelWidth;
        const QColor own = palette().color(QPalette::Window);
        if (m_bevelEdges & EdgeLeft) {
            p.fillRect(0, 0, bw, h, ControlColors::frame());
            p.fillRect(bw, 0, 1, h, own);
        }
        if (m_bevelEdges & EdgeTop) {
            p.fillRect(0, 0, w, bw, ControlColors::frame());
            p.fillRect(0, bw, w, 1, own);
        }
        if (m_bevelEdges & EdgeRight) {
            // With width 2 in a panel 250 wide, the band covers x 248 and 249, and a line in the
            // panel's colour at 247 sets it off from the contents.
            p.fillRect(w - bw, 0, bw, h, ControlColors::frame());
            p.fillRect(w - bw - 1, 0, 1, h, own);
        }
        if (m_bevelEdges & EdgeBottom) {
            p.fillRect(0, h - bw, w, bw, ControlColors::frame());
            p.fillRect(0, h - bw - 1, w, 1, own);
        }
    }
    p.setPen(ControlColors::frame());
    if (m_paddingBevel) {
        const QRect inner = rect().marginsRemoved(m_padding);
        // drawRect() paints one pixel beyond the given width and height, hence the -1: an inner
        // width of 240 from x 5 ends at 244.
        p.drawRect(inner.adjusted(0, 0, -1, -1));
    }
    if (m_bottomLine && m_checked) {
        // The line is raised above the band: at height 150 with a band of 1 it lies at 148.
        const int raise = m_bevelEdges ? m_bevelWidth : 0;
        const int y = h - 1 - raise;
        p.drawLine(6, y, w - 4, y);
    }
}
