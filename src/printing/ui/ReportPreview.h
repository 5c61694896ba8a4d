#pragma once

// The preview area of a prepared report: its pages one under the other on a grey ground,
// zoomed, with page thumbnails beside them, or a message (an error of the template) in their
// place. The keys of a preview work in it: PgUp and PgDn the previous and next page, Home and
// End the first and last, the arrows scroll by 100 pixels, the wheel scrolls.
//
//     ReportPreview *view = new ReportPreview(this);
//     view->setReport(std::make_shared<report::Prepared>(engine.prepare(t)));
//     view->setCurrentPage(2);            // 0-based
//     view->zoomToPageWidth();

#include "report/Prepared.h"

#include <QWidget>

#include <memory>

class QAbstractScrollArea;
class QKeyEvent;
class QLabel;
class QListView;
class QScrollBar;

namespace report
{
class PagePainter;
}

class ReportPreview : public QWidget
{
    Q_OBJECT
public:
    enum class ZoomMode { Factor, PageWidth, WholePage };
    static constexpr double ZoomStep = 0.2;
    static constexpr double MinZoom = 0.2;
    static constexpr double MaxZoom = 5.0;
    static constexpr int ScrollStep = 100; // pixels, arrows

    explicit ReportPreview(QWidget *parent = nullptr);
    ~ReportPreview() override;

    // nullptr shows an empty area.
    void setReport(std::shared_ptr<const report::Prepared> prepared);
    const report::Prepared *report() const { return report_.get(); }
    std::shared_ptr<const report::Prepared> sharedReport() const { return report_; }
    int pageCount() const;

    // A message in place of the pages (the report is dropped); empty hides it.
    void setMessage(const QString &text);
    QString message() const;

    int currentPage() const { return current_; }
    void setCurrentPage(int page);

    double zoom() const { return zoom_; }
    ZoomMode zoomMode() const { return mode_; }
    void setZoom(double factor); // 1.0 is the real size
    void zoomToPageWidth();
    void zoomToWholePage();
    void zoomIn() { setZoom(zoom_ + ZoomStep); }
    void zoomOut() { setZoom(zoom_ - ZoomStep); }

    void setThumbnailsVisible(bool visible);
    bool thumbnailsVisible() const;

    // The preview's own keys; true when the key was one of them.
    bool handleKey(QKeyEvent *event);

    QScrollBar *horizontalScrollBar() const;
    QScrollBar *verticalScrollBar() const;
    QListView *thumbnails() const { return thumbs_; }
    QWidget *pageArea() const;

signals:
    void currentPageChanged(int page);

private:
    class PageArea;
    class ThumbModel;
    friend class PageArea;

    double pixelsPerMm() const;
    void relayout();
    void updateCurrentFromScroll();
    void applyMode();

    std::shared_ptr<const report::Prepared> report_;
    std::unique_ptr<report::PagePainter> painter_;
    PageArea *area_ = nullptr;
    QListView *thumbs_ = nullptr;
    ThumbModel *thumbModel_ = nullptr;
    QLabel *message_ = nullptr;
    std::vector<int> pageTops_; // pixels, at the current zoom
    int contentWidth_ = 0;
    int contentHeight_ = 0;
    int current_ = 0;
    double zoom_ = 1.0;
    ZoomMode mode_ = ZoomMode::Factor;
    bool syncing_ = false;
    bool thumbsWanted_ = true;
};
