#include "gui/graph/graph_view.h"

#include <QContextMenuEvent>
#include <QPainter>

#include "core/render/graph_page.h"
#include "core/render/sheet_footer.h"
#include "gui/framework/print_info.h"
#include "gui/framework/wait_cursor.h"
#include "gui/graph/graph_clipboard.h"
#include "gui/graph/graph_doc.h"
#include "gui/render/page_painter.h"

CGraphView::CGraphView()
    : m_cfGraph(kGraphMimeType)
{
    // The menu opens on the right button's press, as the view's own command.
    setContextMenuPolicy(Qt::PreventContextMenu);
    viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
    // The status bar follows the pointer over the plot.
    viewport()->setMouseTracking(true);
}

CGraphDoc* CGraphView::GetDocument() const
{
    return static_cast<CGraphDoc*>(CView::GetDocument());
}

PAGESOURCE CGraphView::PageSource(const QPainter* pDC) const
{
    // A sheet keeps room for the line below the page that says what it shows.
    if (IsPrinting(pDC))
        return SheetPageSource(PAGESOURCE{GetDeviceCaps(pDC, HORZRES), GetDeviceCaps(pDC, VERTRES), true});
    // The window rectangle: the view has no frame of its own, so it is the
    // widget's whole size.
    return PAGESOURCE{width(), height(), false};
}

void CGraphView::OnDraw(QPainter* pDC)
{
    CGraphDoc* pDoc = GetDocument();
    if (!pDoc || !GraphHoldsMeasurement(pDoc->m_graphData))
        return;
    CWaitCursor wait;
    const PAGESOURCE source = PageSource(pDC);
    ResolvePageEnds(&pDoc->m_graphData, m_nPage, source);
    PaintPage(pDC, DrawGraphPage(pDoc->m_graphData, m_nPage, source));
}
