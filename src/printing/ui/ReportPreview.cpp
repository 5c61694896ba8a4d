/*
 * Shows a prepared report as a scrollable column of pages with a thumbnail list beside it, or a
 * message in place of both. relayout() turns page sizes and the zoom into pixel offsets and scroll
 * ranges; painting, page jumps and the search for the current page work from those offsets, so
 * they are rebuilt when the report, zoom or viewport size changes. A scroll, a thumbnail or a key
 * can move the current page, and m_syncing marks the widget's own changes so that these paths do
 * not trigger each other in a circle.
 */
#include "printing/ui/ReportPreview.h"

#include "report/PagePainter.h"

#include <QAbstractListModel>
#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kGap = 12;         // pixels around and between pages
constexpr int kThumbWidth = 110; // pixels
constexpr int kThumbCache = 300; // thumbnails kept
} // namespace

// ---------------------------------------------------------------- the pages

class ReportPreview::PageArea : public QAbstractScrollArea
{
public:
    explicit PageArea(ReportPreview *owner) : QAbstractScrollArea(owner), m_owner(owner)
    {
        setObjectName(QStringLiteral("pageArea"));
        setFocusPolicy(Qt::StrongFocus);
        viewport()->setAutoFillBackground(false);
        setFrameShape(QFrame::NoFrame);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(viewport());
        p.fillRect(viewport()->rect(), QColor(0x80, 0x80, 0x80));
        const report::Prepared *r = m_owner->m_report.get();
        if (!r || r->pages.empty())
            return;
        const double ppm = m_owner->pixelsPerMm();
        const int top = verticalScrollBar()->value();
        const int bottom = top + viewport()->height();
        // Pages are centred in the wider of content and viewport. A 794-pixel page has a content
        // width of 818: in a 1000-pixel viewport it starts at x = 103, in a 600-pixel one at 12,
        // and the scroll bar then moves it left by up to 218.
        const int areaWidth = std::max(m_owner->m_contentWidth, viewport()->width());
        for (std::size_t i = 0; i < r->pages.size(); ++i) {
            const int y = m_owner->m_pageTops[i];
            const report::Page &page = r->pages[i];
            // Rounded the same way as in relayout(), so the drawn sheet fills exactly the space
            // reserved for it.
            const int h = int(std::lround(page.height * ppm));
            // The tops ascend, so the first page below the viewport ends the loop.
            if (y > bottom)
                break;
            if (y + h < top)
                continue;
            const int w = int(std::lround(page.width * ppm));
            const int x = (areaWidth - w) / 2 - horizontalScrollBar()->value();
            const QRect sheet(x, y - top, w, h);
            p.fillRect(sheet.translated(3, 3), QColor(0x50, 0x50, 0x50));
            p.fillRect(sheet, Qt::white);
            p.save();
            p.setClipRect(sheet);
            p.translate(sheet.topLeft());
            // The painter takes a resolution in dots per inch, hence pixels per millimetre times
            // 25.4; at zoom 1.0 on a 96-dpi screen this is 96.
            m_owner->m_painter->paint(p, int(i), ppm * 25.4);
            p.restore();
        }
    }

    void scrollContentsBy(int, int) override
    {
        // Nothing is shifted on screen: paintEvent() works out positions from the scroll bars, so
        // a full repaint is enough for a scroll in either direction.
        viewport()->update();
        m_owner->updateCurrentFromScroll();
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        // The two fitting modes depend on the viewport size, and the scroll ranges do in every
        // mode.
        m_owner->applyMode();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (!m_owner->handleKey(event))
            QAbstractScrollArea::keyPressEvent(event);
    }

private:
    ReportPreview *m_owner;
};

// ---------------------------------------------------------------- the thumbnails

class ReportPreview::ThumbModel : public QAbstractListModel
{
public:
    explicit ThumbModel(QObject *parent) : QAbstractListModel(parent) {}

    void setReport(std::shared_ptr<const report::Prepared> r)
    {
        beginResetModel();
        m_report = std::move(r);
        m_painter = m_report ? std::make_unique<report::PagePainter>(*m_report) : nullptr;
        // The cache is keyed by row alone, so pictures of the former report would otherwise appear
        // under the new one's numbers.
        m_cache.clear();
        endResetModel();
    }

    int rowCount(const QModelIndex &parent) const override
    {
        return parent.isValid() || !m_report ? 0 : int(m_report->pages.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!m_report || !index.isValid())
            return QVariant();
        if (role == Qt::DisplayRole)
            return QString::number(index.row() + 1);
        if (role == Qt::DecorationRole)
            return thumbnail(index.row());
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignHCenter | Qt::AlignTop);
        return QVariant();
    }

private:
    // Draws a page's picture on first request and keeps it, so a long report costs no drawing for
    // pages whose thumbnails were not asked for. The cache is mutable because data() is const.
    QPixmap thumbnail(int row) const
    {
        const auto it = m_cache.constFind(row);
        if (it != m_cache.constEnd())
            return *it;
        const report::Page &page = m_report->pages[std::size_t(row)];
        // The width is fixed and the height follows the page: A4 portrait, 210 x 297 mm, gives 110
        // / 210 = 0.524 pixels per mm and a picture 110 x 156.
        const double ppm = kThumbWidth / page.width;
        QImage img(kThumbWidth, int(std::lround(page.height * ppm)), QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            // The inner block ends the painter before the image is converted to a pixmap.
            QPainter p(&img);
            m_painter->paint(p, row, ppm * 25.4);
            p.setPen(QColor(0x60, 0x60, 0x60));
            // drawRect() with a one-pixel pen reaches one pixel past the rectangle's width and
            // height; without the -1 the right and bottom edges would fall outside the image.
            p.drawRect(img.rect().adjusted(0, 0, -1, -1));
        }
        // The cache is emptied as a whole, not entry by entry, and the pictures are drawn again
        // when next asked for.
        if (m_cache.size() > kThumbCache)
            m_cache.clear();
        const QPixmap pm = QPixmap::fromImage(img);
        m_cache.insert(row, pm);
        return pm;
    }

    std::shared_ptr<const report::Prepared> m_report;
    std::unique_ptr<report::PagePainter> m_painter;
    mutable QHash<int, QPixmap> m_cache;
};

// ---------------------------------------------------------------- the preview

ReportPreview::ReportPreview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frxPreview"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_thumbs = new QListView(this);
    m_thumbs->setObjectName(QStringLiteral("thumbnails"));
    m_thumbs->setViewMode(QListView::IconMode);
    m_thumbs->setFlow(QListView::TopToBottom);
    m_thumbs->setWrapping(false);
    m_thumbs->setMovement(QListView::Static);
    m_thumbs->setResizeMode(QListView::Adjust);
    m_thumbs->setIconSize(QSize(kThumbWidth, kThumbWidth * 3 / 2));
    m_thumbs->setSpacing(6);
    m_thumbs->setUniformItemSizes(true);
    m_thumbs->setFixedWidth(kThumbWidth + 40);
    // The list takes no focus, so the preview's keys keep going to the page area even after a
    // click on a thumbnail.
    m_thumbs->setFocusPolicy(Qt::NoFocus);
    m_thumbs->setSelectionMode(QAbstractItemView::SingleSelection);
    m_thumbModel = new ThumbModel(this);
    m_thumbs->setModel(m_thumbModel);
    // setModel() gives the view a new selection model, so the connection has to come after it. The
    // m_syncing test skips selections that setCurrentPage() or updateCurrentFromScroll() made
    // themselves.
    connect(m_thumbs->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &index) {
        if (!m_syncing && index.isValid())
            setCurrentPage(index.row());
    });
    layout->addWidget(m_thumbs);

    m_area = new PageArea(this);
    layout->addWidget(m_area, 1);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lMessage"));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_message->setMargin(24);
    m_message->setStyleSheet(QStringLiteral("QLabel { background: #808080; color: white; font-size: 12pt; }"));
    m_message->hide();
    layout->addWidget(m_message, 1);
    setFocusProxy(m_area);
}

// Defined here because the header only declares PagePainter, and destroying the unique_ptr needs
// the complete type.
ReportPreview::~ReportPreview() = default;

int ReportPreview::pageCount() const
{
    return m_report ? int(m_report->pages.size()) : 0;
}

QScrollBar *ReportPreview::horizontalScrollBar() const
{
    return m_area->horizontalScrollBar();
}

QScrollBar *ReportPreview::verticalScrollBar() const
{
    return m_area->verticalScrollBar();
}

QWidget *ReportPreview::pageArea() const
{
    return m_area;
}

void ReportPreview::setReport(std::shared_ptr<const report::Prepared> prepared)
{
    m_report = std::move(prepared);
    m_painter = m_report ? std::make_unique<report::PagePainter>(*m_report) : nullptr;
    m_thumbModel->setReport(m_report);
    m_message->hide();
    m_message->clear();
    m_area->show();
    m_thumbs->setVisible(m_thumbsWanted);
    // Reset before applyMode(), which fits the zoom to the current page; applyMode() in turn fills
    // the page tops that setCurrentPage() reads.
    m_current = 0;
    applyMode();
    setCurrentPage(0);
    m_area->viewport()->update();
}

// Hiding the message does not bring the former pages back, since the report was released when the
// message was set; the area stays empty until setReport().
void ReportPreview::setMessage(const QString &text)
{
    if (text.isEmpty()) {
        m_message->hide();
        m_message->clear();
        m_area->show();
        m_thumbs->setVisible(m_thumbsWanted);
        return;
    }
    m_report.reset();
    m_painter.reset();
    m_thumbModel->setReport(nullptr);
    m_pageTops.clear();
    m_message->setText(text);
    m_area->hide();
    m_thumbs->hide();
    m_message->show();
}

QString ReportPreview::message() const
{
    return m_message->isVisible() || !m_message->text().isEmpty() ? m_message->text() : QString();
}

void ReportPreview::setThumbnailsVisible(bool visible)
{
    m_thumbsWanted = visible;
    // While a message is up the list stays hidden and just the wish is remembered; setReport() or
    // an empty message applies it later.
    m_thumbs->setVisible(visible && m_message->text().isEmpty());
}

bool ReportPreview::thumbnailsVisible() const
{
    return m_thumbsWanted;
}

double ReportPreview::pixelsPerMm() const
{
    return m_zoom * m_area->viewport()->logicalDpiX() / 25.4;
}

// At 96 dpi and zoom 1.0 an A4 page is 1123 pixels high, so the first top is 12, the second 12 +
// 1123 + 12 = 1147, and two pages make a content height of 2282.
void ReportPreview::relayout()
{
    m_pageTops.clear();
    m_contentWidth = 0;
    m_contentHeight = kGap;
    const double ppm = pixelsPerMm();
    if (m_report) {
        for (const report::Page &p : m_report->pages) {
            m_pageTops.push_back(m_contentHeight);
            m_contentHeight += int(std::lround(p.height * ppm)) + kGap;
            m_contentWidth = std::max(m_contentWidth, int(std::lround(p.width * ppm)) + 2 * kGap);
        }
    }
    const QSize view = m_area->viewport()->size();
    m_area->horizontalScrollBar()->setRange(0, std::max(0, m_contentWidth - view.width()));
    m_area->horizontalScrollBar()->setPageStep(view.width());
    m_area->horizontalScrollBar()->setSingleStep(20);
    m_area->verticalScrollBar()->setRange(0, std::max(0, m_contentHeight - view.height()));
    m_area->verticalScrollBar()->setPageStep(view.height());
    m_area->verticalScrollBar()->setSingleStep(20);
    m_area->viewport()->update();
}

// Works out the zoom for the fitting modes from the current page's size, then lays out again. For
// A4 at 96 dpi in a 1000 x 700 viewport the width allows 976 / 793.7 = 1.23 and the height 676 /
// 1122.5 = 0.60; PageWidth takes the first, WholePage the smaller. In Factor mode the zoom stays
// as it is.
void ReportPreview::applyMode()
{
    if (m_report && !m_report->pages.empty() && m_mode != ZoomMode::Factor) {
        const report::Page &p = m_report->pages[std::size_t(std::clamp(m_current, 0, pageCount() - 1))];
        const double dpmm = m_area->viewport()->logicalDpiX() / 25.4;
        const QSize view = m_area->viewport()->size();
        const double byWidth = (view.width() - 2 * kGap) / (p.width * dpmm);
        const double byHeight = (view.height() - 2 * kGap) / (p.height * dpmm);
        const double z = m_mode == ZoomMode::PageWidth ? byWidth : std::min(byWidth, byHeight);
        m_zoom = std::clamp(z, MinZoom, MaxZoom);
    }
    relayout();
}

void ReportPreview::setZoom(double factor)
{
    m_mode = ZoomMode::Factor;
    m_zoom = std::clamp(factor, MinZoom, MaxZoom);
    // Changing the scroll ranges can move the scroll bar, and updateCurrentFromScroll() would then
    // alter m_current; the page is remembered first so that the view returns to it.
    const int page = m_current;
    relayout();
    setCurrentPage(page);
}

void ReportPreview::zoomToPageWidth()
{
    m_mode = ZoomMode::PageWidth;
    const int page = m_current;
    applyMode();
    setCurrentPage(page);
}

void ReportPreview::zoomToWholePage()
{
    m_mode = ZoomMode::WholePage;
    const int page = m_current;
    applyMode();
    setCurrentPage(page);
}

void ReportPreview::setCurrentPage(int page)
{
    const int n = pageCount();
    if (n == 0) {
        m_current = 0;
        return;
    }
    // Out-of-range pages are brought to the nearest end, so callers may pass m_current - 1 or + 1
    // unchecked.
    page = std::clamp(page, 0, n - 1);
    m_syncing = true;
    // The gap above the page stays in view. The scroll bar may stop short of the last pages, and
    // m_syncing keeps the scroll handler from replacing the requested page with the one it finds
    // there.
    m_area->verticalScrollBar()->setValue(std::max(0, m_pageTops[std::size_t(page)] - kGap));
    m_syncing = false;
    const bool changed = page != m_current;
    m_current = page;
    m_syncing = true;
    m_thumbs->setCurrentIndex(m_thumbModel->index(page, 0));
    m_syncing = false;
    if (changed)
        emit currentPageChanged(page);
}

void ReportPreview::updateCurrentFromScroll()
{
    if (m_syncing || m_pageTops.empty())
        return;
    // The current page is the one a third of the way down the viewport. With tops 12 and 1147 and
    // a height of 900, scroll 800 gives y = 1100 and page 0, scroll 900 gives y = 1200 and page 1.
    const int y = m_area->verticalScrollBar()->value() + m_area->viewport()->height() / 3;
    const auto it = std::upper_bound(m_pageTops.begin(), m_pageTops.end(), y);
    // upper_bound finds the first top below the line, so the page before it is wanted; max()
    // covers a line that is still in the gap above the first page.
    const int page = std::max(0, int(it - m_pageTops.begin()) - 1);
    if (page != m_current) {
        m_current = page;
        m_syncing = true;
        m_thumbs->setCurrentIndex(m_thumbModel->index(page, 0));
        m_syncing = false;
        emit currentPageChanged(page);
    }
}

bool ReportPreview::handleKey(QKeyEvent *event)
{
    // Combinations with Ctrl or Alt are left to others; PageArea passes any key refused here on to
    // its base class.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    QScrollBar *h = m_area->horizontalScrollBar();
    QScrollBar *v = m_area->verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_PageUp:
        setCurrentPage(m_current - 1);
        return true;
    case Qt::Key_PageDown:
        setCurrentPage(m_current + 1);
        return true;
    case Qt::Key_Home:
        setCurrentPage(0);
        return true;
    case Qt::Key_End:
        // Without pages this passes -1, which setCurrentPage() handles by returning early.
        setCurrentPage(pageCount() - 1);
        return true;
    case Qt::Key_Left:
        h->setValue(h->value() - ScrollStep);
        return true;
    case Qt::Key_Right:
        h->setValue(h->value() + ScrollStep);
        return true;
    case Qt::Key_Up:
        v->setValue(v->value() - ScrollStep);
        return true;
    case Qt::Key_Down:
        v->setValue(v->value() + ScrollStep);
        return true;
    default:
        return false;
    }
}
