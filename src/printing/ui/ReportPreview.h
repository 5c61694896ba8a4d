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
    const report::Prepared *report() const { return m_report.get(); }
    std::shared_ptr<const report::Prepared> sharedReport() const { return m_report; }
    int pageCount() const;

    // A message in place of the pages (the report is dropped); empty hides it.
    void setMessage(const QString &text);
    QString message() const;

    int currentPage() const { return m_current; }
    void setCurrentPage(int page);

    double zoom() const { return m_zoom; }
    ZoomMode zoomMode() const { return m_mode; }
    void setZoom(double factor); // 1.0 is the real size
    void zoomToPageWidth();
    void zoomToWholePage();
    void zoomIn() { setZoom(m_zoom + ZoomStep); }
    void zoomOut() { setZoom(m_zoom - ZoomStep); }

    void setThumbnailsVisible(bool visible);
    bool thumbnailsVisible() const;

    // The preview's own keys; true when the key was one of them.
    bool handleKey(QKeyEvent *event);

    QScrollBar *horizontalScrollBar() const;
    QScrollBar *verticalScrollBar() const;
    QListView *thumbnails() const { return m_thumbs; }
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

    std::shared_ptr<const report::Prepared> m_report;
    std::unique_ptr<report::PagePainter> m_painter;
    PageArea *m_area = nullptr;
    QListView *m_thumbs = nullptr;
    ThumbModel *m_thumbModel = nullptr;
    QLabel *m_message = nullptr;
    std::vector<int> m_pageTops; // pixels, at the current zoom
    int m_contentWidth = 0;
    int m_contentHeight = 0;
    int m_current = 0;
    double m_zoom = 1.0;
    ZoomMode m_mode = ZoomMode::Factor;
    bool m_syncing = false;
    bool m_thumbsWanted = true;
};
