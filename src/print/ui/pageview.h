#pragma once

#include "platform/report/displaylist.h"

#include <QAbstractScrollArea>
#include <QList>

namespace bilu {

// Shows prepared pages one under another at a zoom, on a grey ground, and scrolls
// through them. Zoom 1 draws a report unit as one pixel.
class PageView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class ZoomMode { Default, PageWidth, WholePage };

    explicit PageView(QWidget *parent = nullptr);

    void setPages(const QList<report::DisplayPage> &pages);
    const QList<report::DisplayPage> &pages() const { return m_pages; }
    int pageCount() const { return int(m_pages.size()); }

    qreal zoom() const { return m_zoom; }
    // Sets the zoom (never below 25%) and returns to the default mode.
    void setZoom(qreal zoom);
    ZoomMode zoomMode() const { return m_mode; }
    // Page width and whole page fit the zoom to the view, also after it is resized.
    void setZoomMode(ZoomMode mode);

    // The page at the top of the view (the last page once the view is scrolled to its
    // end), from 1; 0 when there is none.
    int currentPage() const;
    // Shows a page from its top, clamped to 1 .. page count.
    void setPage(int page);
    void first() { setPage(1); }
    void prior() { setPage(currentPage() - 1); }
    void next() { setPage(currentPage() + 1); }
    void last() { setPage(pageCount()); }
    // Scrolls by that many pixels, down for a positive value.
    void scrollPixels(int dy);

    static constexpr qreal MinZoom = 0.25;
    static constexpr int WheelStep = 20;

signals:
    void pageChanged(int page);
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QRectF pageRect(int index) const;   // in content coordinates
    qreal contentHeight() const;
    qreal contentWidth() const;
    void fitZoom();
    void updateScrollBars();
    void notePage();

    QList<report::DisplayPage> m_pages;
    qreal m_zoom = 1;
    ZoomMode m_mode = ZoomMode::Default;
    int m_lastPage = 0;
};

} // namespace bilu
