/*
 * Draws report pages stacked top to bottom in a scroll area, each scaled by one zoom and centred
 * horizontally, with a Gap of 10 around and between them. The page geometry (pageRect,
 * contentHeight, contentWidth) is derived from the pages and the zoom on every call, and the
 * scroll bars are set from it. In the fit modes, fitZoom recomputes the zoom from the first page's
 * paper whenever the pages or the view size change. The current page follows from the vertical
 * scroll position, and pageChanged fires only when it differs from the last one noted.
 */
#include "print/ui/pageview.h"

#include "platform/report/renderer.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace bilu {
namespace {

constexpr qreal Gap = 10;

} // namespace

PageView::PageView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
}

void PageView::setPages(const QList<report::DisplayPage> &pages)
{
    m_pages = pages;
    fitZoom();
    updateScrollBars();
    viewport()->update();
    notePage();
}

void PageView::setZoom(qreal zoom)
{
    // The page is read before the zoom changes so the view returns to the same page at the new
    // scale; choosing a zoom leaves the fit modes, so a later resize no longer overrides it.
    const int page = currentPage();
    m_mode = ZoomMode::Default;
    m_zoom = std::max(MinZoom, zoom);
    updateScrollBars();
    if (page > 0)
        setPage(page);
    viewport()->update();
}

void PageView::setZoomMode(ZoomMode mode)
{
    const int page = currentPage();
    m_mode = mode;
    fitZoom();
    updateScrollBars();
    if (page > 0)
        setPage(page);
    viewport()->update();
}

void PageView::fitZoom()
{
    if (m_mode == ZoomMode::Default || m_pages.isEmpty())
        return;
    const QSizeF paper = m_pages.first().paperSize;
    // Example: a view 820 wide and paper 800 wide give (820 − 20) / 800 = 1.0; whole-page mode
    // takes the smaller of the width and height ratios, never below MinZoom.
    const qreal byWidth = (viewport()->width() - 2 * Gap) / paper.width();
    const qreal byHeight = (viewport()->height() - 2 * Gap) / paper.height();
    m_zoom = std::max(MinZoom, m_mode == ZoomMode::PageWidth ? byWidth : std::min(byWidth, byHeight));
}

QRectF PageView::pageRect(int index) const
{
    qreal top = Gap;
    for (int i = 0; i < index; ++i)
        top += m_pages[i].paperSize.height() * m_zoom + Gap;
    const QSizeF size = m_pages[index].paperSize * m_zoom;
    // contentWidth is at least the view width, so a narrow page is centred in the view: content
    // 1000 wide and a page 600 wide give a left of 200.
    const qreal left = std::max(Gap, (contentWidth() - size.width()) / 2);
    return QRectF(QPointF(left, top), size);
}

qreal PageView::contentHeight() const
{
    qreal h = Gap;
    for (const report::DisplayPage &page : m_pages)
        h += page.paperSize.height() * m_zoom + Gap;
    return h;
}

qreal PageView::contentWidth() const
{
    qreal w = 0;
    for (const report::DisplayPage &page : m_pages)
        w = std::max(w, page.paperSize.width() * m_zoom);
    return std::max<qreal>(w + 2 * Gap, viewport()->width());
}

void PageView::updateScrollBars()
{
    const int maxHeight = QWIDGETSIZE_MAX;
    // Capped at QWIDGETSIZE_MAX before the conversion so a long document cannot overflow int.
    const int h = int(std::min<qreal>(std::ceil(contentHeight()), maxHeight));
    const int w = int(std::min<qreal>(std::ceil(contentWidth()), maxHeight));
    verticalScrollBar()->setRange(0, std::max(0, h - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(WheelStep);
    horizontalScrollBar()->setRange(0, std::max(0, w - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

int PageView::currentPage() const
{
    if (m_pages.isEmpty())
        return 0;
    // The last page whose top has reached the top of the view.
    const qreal top = verticalScrollBar()->value() + Gap + 1;
    int page = 1;
    for (int i = 0; i < m_pages.size(); ++i) {
        if (pageRect(i).top() <= top)
            page = i + 1;
    }
    // At the end of the scroll range the last page is the current one.
    if (verticalScrollBar()->value() >= verticalScrollBar()->maximum() && verticalScrollBar()->maximum() > 0)
        page = pageCount();
    return page;
}

void PageView::setPage(int page)
{
    if (m_pages.isEmpty())
        return;
    page = std::clamp(page, 1, pageCount());
    verticalScrollBar()->setValue(int(pageRect(page - 1).top() - Gap));
    notePage();
}

void PageView::scrollPixels(int dy)
{
    verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

void PageView::notePage()
{
    const int page = currentPage();
    if (page != m_lastPage) {
        m_lastPage = page;
        emit pageChanged(page);
    }
}

void PageView::scrollContentsBy(int, int)
{
    viewport()->update();
    notePage();
}

void PageView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), QColor(128, 128, 128));
    const QPointF offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const QRectF visible = QRectF(viewport()->rect()).translated(-offset);
    for (int i = 0; i < m_pages.size(); ++i) {
        const QRectF rect = pageRect(i);
        if (!rect.intersects(visible))
            continue;
        const QRectF onScreen = rect.translated(offset);
        // The shadow is painted first, offset 3 right and down, so the white page covers all but
        // its edge.
        painter.fillRect(onScreen.translated(3, 3), QColor(60, 60, 60));
        painter.fillRect(onScreen, Qt::white);
        painter.save();
        painter.translate(onScreen.topLeft());
        // Between save and restore the renderer draws in paper units; the next page starts from an
        // unscaled painter.
        painter.scale(m_zoom, m_zoom);
        report::renderPage(painter, m_pages[i], report::RenderTarget::Preview);
        painter.restore();
    }
}

void PageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    fitZoom();
    updateScrollBars();
}

// Every wheel step scrolls the same distance, whatever its size.
void PageView::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta != 0)
        scrollPixels(delta > 0 ? -WheelStep : WheelStep);
    event->ignore();
}

void PageView::keyPressEvent(QKeyEvent *event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Up: scrollPixels(-8); break;
    case Qt::Key_Down: scrollPixels(8); break;
    // Ctrl with Page Up or Page Down moves by whole pages; without Ctrl these keys scroll by 300
    // units.
    case Qt::Key_PageUp: control ? prior() : scrollPixels(-300); break;
    case Qt::Key_PageDown: control ? next() : scrollPixels(300); break;
    case Qt::Key_Home: first(); break;
    case Qt::Key_End: last(); break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    event->accept();
}

void PageView::mousePressEvent(QMouseEvent *event)
{
    QAbstractScrollArea::mousePressEvent(event);
    // Taking focus on a click lets the keys work at once.
    setFocus();
    emit clicked();
}

} // namespace bilu
