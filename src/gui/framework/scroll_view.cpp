/*
 * Scrolls a drawing of fixed size by using the scroll bar values directly as the offset of the
 * visible area. SetScrollSizes stores the sizes and UpdateBars derives the bar ranges and steps
 * from them and from the viewport, again after each resize. A bar movement repaints the viewport,
 * and OnPrepareDC then shifts the painter by the new position.
 */
#include "gui/framework/scroll_view.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>

CScrollView::CScrollView()
{
    // CView's constructor switches both bars off, so they are switched on again here.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    UpdateBars();
}

void CScrollView::SetScrollSizes(int /*nMapMode: MM_TEXT*/, const QSize& sizeTotal, const QSize& sizePage,
                                 const QSize& sizeLine)
{
    m_totalLog = QSize(std::max(0, sizeTotal.width()), std::max(0, sizeTotal.height()));
    m_pageLog = sizePage;
    m_lineLog = sizeLine;
    UpdateBars();
    viewport()->update();
}

QPoint CScrollView::GetScrollPosition() const
{
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CScrollView::ScrollToPosition(const QPoint& pt)
{
    // The bars clamp the values to their ranges, so a point outside the drawing ends at the
    // nearest edge.
    horizontalScrollBar()->setValue(pt.x());
    verticalScrollBar()->setValue(pt.y());
}

void CScrollView::OnPrepareDC(QPainter* pDC, CPrintInfo* pInfo)
{
    // Negative, because moving the view right by 50 must draw the contents 50 further left.
    if (!pInfo)
        pDC->translate(-GetScrollPosition());
}

QSize CScrollView::sizeHint() const
{
    const int frame = 2 * frameWidth();
    return m_totalLog.expandedTo(QSize(1, 1)) + QSize(frame, frame);
}

void CScrollView::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    UpdateBars();
}

void CScrollView::scrollContentsBy(int, int)
{
    viewport()->update();
}

void CScrollView::UpdateBars()
{
    const QSize visible = viewport()->size();
    const int pageX = m_pageLog.width() > 0 ? m_pageLog.width() : std::max(1, visible.width());
    const int pageY = m_pageLog.height() > 0 ? m_pageLog.height() : std::max(1, visible.height());
    // The lower bound of 1 matters for tiny pages: with a width of 5, the division gives 0 and the
    // arrows would not move.
    const int lineX = m_lineLog.width() > 0 ? m_lineLog.width() : std::max(1, pageX / 10);
    const int lineY = m_lineLog.height() > 0 ? m_lineLog.height() : std::max(1, pageY / 10);
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // A drawing 1000 wide in a viewport of 300 scrolls from 0 to 700; one that fits gets the range
    // 0 to 0.
    h->setRange(0, std::max(0, m_totalLog.width() - visible.width()));
    v->setRange(0, std::max(0, m_totalLog.height() - visible.height()));
    h->setPageStep(pageX);
    v->setPageStep(pageY);
    h->setSingleStep(lineX);
    v->setSingleStep(lineY);
}
