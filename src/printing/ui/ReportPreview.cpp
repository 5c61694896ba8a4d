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
    explicit PageArea(ReportPreview *owner) : QAbstractScrollArea(owner), owner_(owner)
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
        const report::Prepared *r = owner_->report_.get();
        if (!r || r->pages.empty())
            return;
        const double ppm = owner_->pixelsPerMm();
        const int top = verticalScrollBar()->value();
        const int bottom = top + viewport()->height();
        const int areaWidth = std::max(owner_->contentWidth_, viewport()->width());
        for (std::size_t i = 0; i < r->pages.size(); ++i) {
            const int y = owner_->pageTops_[i];
            const report::Page &page = r->pages[i];
            const int h = int(std::lround(page.height * ppm));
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
            owner_->painter_->paint(p, int(i), ppm * 25.4);
            p.restore();
        }
    }

    void scrollContentsBy(int, int) override
    {
        viewport()->update();
        owner_->updateCurrentFromScroll();
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        owner_->applyMode();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (!owner_->handleKey(event))
            QAbstractScrollArea::keyPressEvent(event);
    }

private:
    ReportPreview *owner_;
};

// ---------------------------------------------------------------- the thumbnails

class ReportPreview::ThumbModel : public QAbstractListModel
{
public:
    explicit ThumbModel(QObject *parent) : QAbstractListModel(parent) {}

    void setReport(std::shared_ptr<const report::Prepared> r)
    {
        beginResetModel();
        report_ = std::move(r);
        painter_ = report_ ? std::make_unique<report::PagePainter>(*report_) : nullptr;
        cache_.clear();
        endResetModel();
    }

    int rowCount(const QModelIndex &parent) const override
    {
        return parent.isValid() || !report_ ? 0 : int(report_->pages.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!report_ || !index.isValid())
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
    QPixmap thumbnail(int row) const
    {
        const auto it = cache_.constFind(row);
        if (it != cache_.constEnd())
            return *it;
        const report::Page &page = report_->pages[std::size_t(row)];
        const double ppm = kThumbWidth / page.width;
        QImage img(kThumbWidth, int(std::lround(page.height * ppm)), QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            painter_->paint(p, row, ppm * 25.4);
            p.setPen(QColor(0x60, 0x60, 0x60));
            p.drawRect(img.rect().adjusted(0, 0, -1, -1));
        }
        if (cache_.size() > kThumbCache)
            cache_.clear();
        const QPixmap pm = QPixmap::fromImage(img);
        cache_.insert(row, pm);
        return pm;
    }

    std::shared_ptr<const report::Prepared> report_;
    std::unique_ptr<report::PagePainter> painter_;
    mutable QHash<int, QPixmap> cache_;
};

// ---------------------------------------------------------------- the preview

ReportPreview::ReportPreview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frxPreview"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    thumbs_ = new QListView(this);
    thumbs_->setObjectName(QStringLiteral("thumbnails"));
    thumbs_->setViewMode(QListView::IconMode);
    thumbs_->setFlow(QListView::TopToBottom);
    thumbs_->setWrapping(false);
    thumbs_->setMovement(QListView::Static);
    thumbs_->setResizeMode(QListView::Adjust);
    thumbs_->setIconSize(QSize(kThumbWidth, kThumbWidth * 3 / 2));
    thumbs_->setSpacing(6);
    thumbs_->setUniformItemSizes(true);
    thumbs_->setFixedWidth(kThumbWidth + 40);
    thumbs_->setFocusPolicy(Qt::NoFocus);
    thumbs_->setSelectionMode(QAbstractItemView::SingleSelection);
    thumbModel_ = new ThumbModel(this);
    thumbs_->setModel(thumbModel_);
    connect(thumbs_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &index) {
        if (!syncing_ && index.isValid())
            setCurrentPage(index.row());
    });
    layout->addWidget(thumbs_);

    area_ = new PageArea(this);
    layout->addWidget(area_, 1);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("lMessage"));
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignCenter);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message_->setMargin(24);
    message_->setStyleSheet(QStringLiteral("QLabel { background: #808080; color: white; font-size: 12pt; }"));
    message_->hide();
    layout->addWidget(message_, 1);
    setFocusProxy(area_);
}

ReportPreview::~ReportPreview() = default;

int ReportPreview::pageCount() const
{
    return report_ ? int(report_->pages.size()) : 0;
}

QScrollBar *ReportPreview::horizontalScrollBar() const
{
    return area_->horizontalScrollBar();
}

QScrollBar *ReportPreview::verticalScrollBar() const
{
    return area_->verticalScrollBar();
}

QWidget *ReportPreview::pageArea() const
{
    return area_;
}

void ReportPreview::setReport(std::shared_ptr<const report::Prepared> prepared)
{
    report_ = std::move(prepared);
    painter_ = report_ ? std::make_unique<report::PagePainter>(*report_) : nullptr;
    thumbModel_->setReport(report_);
    message_->hide();
    message_->clear();
    area_->show();
    thumbs_->setVisible(thumbsWanted_);
    current_ = 0;
    applyMode();
    setCurrentPage(0);
    area_->viewport()->update();
}

void ReportPreview::setMessage(const QString &text)
{
    if (text.isEmpty()) {
        message_->hide();
        message_->clear();
        area_->show();
        thumbs_->setVisible(thumbsWanted_);
        return;
    }
    report_.reset();
    painter_.reset();
    thumbModel_->setReport(nullptr);
    pageTops_.clear();
    message_->setText(text);
    area_->hide();
    thumbs_->hide();
    message_->show();
}

QString ReportPreview::message() const
{
    return message_->isVisible() || !message_->text().isEmpty() ? message_->text() : QString();
}

void ReportPreview::setThumbnailsVisible(bool visible)
{
    thumbsWanted_ = visible;
    thumbs_->setVisible(visible && message_->text().isEmpty());
}

bool ReportPreview::thumbnailsVisible() const
{
    return thumbsWanted_;
}

double ReportPreview::pixelsPerMm() const
{
    return zoom_ * area_->viewport()->logicalDpiX() / 25.4;
}

void ReportPreview::relayout()
{
    pageTops_.clear();
    contentWidth_ = 0;
    contentHeight_ = kGap;
    const double ppm = pixelsPerMm();
    if (report_) {
        for (const report::Page &p : report_->pages) {
            pageTops_.push_back(contentHeight_);
            contentHeight_ += int(std::lround(p.height * ppm)) + kGap;
            contentWidth_ = std::max(contentWidth_, int(std::lround(p.width * ppm)) + 2 * kGap);
        }
    }
    const QSize view = area_->viewport()->size();
    area_->horizontalScrollBar()->setRange(0, std::max(0, contentWidth_ - view.width()));
    area_->horizontalScrollBar()->setPageStep(view.width());
    area_->horizontalScrollBar()->setSingleStep(20);
    area_->verticalScrollBar()->setRange(0, std::max(0, contentHeight_ - view.height()));
    area_->verticalScrollBar()->setPageStep(view.height());
    area_->verticalScrollBar()->setSingleStep(20);
    area_->viewport()->update();
}

void ReportPreview::applyMode()
{
    if (report_ && !report_->pages.empty() && mode_ != ZoomMode::Factor) {
        const report::Page &p = report_->pages[std::size_t(std::clamp(current_, 0, pageCount() - 1))];
        const double dpmm = area_->viewport()->logicalDpiX() / 25.4;
        const QSize view = area_->viewport()->size();
        const double byWidth = (view.width() - 2 * kGap) / (p.width * dpmm);
        const double byHeight = (view.height() - 2 * kGap) / (p.height * dpmm);
        const double z = mode_ == ZoomMode::PageWidth ? byWidth : std::min(byWidth, byHeight);
        zoom_ = std::clamp(z, MinZoom, MaxZoom);
    }
    relayout();
}

void ReportPreview::setZoom(double factor)
{
    mode_ = ZoomMode::Factor;
    zoom_ = std::clamp(factor, MinZoom, MaxZoom);
    const int page = current_;
    relayout();
    setCurrentPage(page);
}

void ReportPreview::zoomToPageWidth()
{
    mode_ = ZoomMode::PageWidth;
    const int page = current_;
    applyMode();
    setCurrentPage(page);
}

void ReportPreview::zoomToWholePage()
{
    mode_ = ZoomMode::WholePage;
    const int page = current_;
    applyMode();
    setCurrentPage(page);
}

void ReportPreview::setCurrentPage(int page)
{
    const int n = pageCount();
    if (n == 0) {
        current_ = 0;
        return;
    }
    page = std::clamp(page, 0, n - 1);
    syncing_ = true;
    area_->verticalScrollBar()->setValue(std::max(0, pageTops_[std::size_t(page)] - kGap));
    syncing_ = false;
    const bool changed = page != current_;
    current_ = page;
    syncing_ = true;
    thumbs_->setCurrentIndex(thumbModel_->index(page, 0));
    syncing_ = false;
    if (changed)
        emit currentPageChanged(page);
}

void ReportPreview::updateCurrentFromScroll()
{
    if (syncing_ || pageTops_.empty())
        return;
    const int y = area_->verticalScrollBar()->value() + area_->viewport()->height() / 3;
    const auto it = std::upper_bound(pageTops_.begin(), pageTops_.end(), y);
    const int page = std::max(0, int(it - pageTops_.begin()) - 1);
    if (page != current_) {
        current_ = page;
        syncing_ = true;
        thumbs_->setCurrentIndex(thumbModel_->index(page, 0));
        syncing_ = false;
        emit currentPageChanged(page);
    }
}

bool ReportPreview::handleKey(QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    QScrollBar *h = area_->horizontalScrollBar();
    QScrollBar *v = area_->verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_PageUp:
        setCurrentPage(current_ - 1);
        return true;
    case Qt::Key_PageDown:
        setCurrentPage(current_ + 1);
        return true;
    case Qt::Key_Home:
        setCurrentPage(0);
        return true;
    case Qt::Key_End:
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
