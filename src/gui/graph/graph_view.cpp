#include "gui/graph/graph_view.h"

#include <QContextMenuEvent>
#include <QPainter>

#include "core/render/graph_page.h"
#include "gui/framework/print_info.h"
#include "gui/graph/graph_clipboard.h"
#include "gui/graph/graph_doc.h"

CGraphView::CGraphView()
    : m_cfGraph(kGraphMimeType)
{
    // The menu opens on the right button's press, as the view's own command.
    setContextMenuPolicy(Qt::PreventContextMenu);
    viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
}

CGraphDoc* CGraphView::GetDocument() const
{
    return static_cast<CGraphDoc*>(CView::GetDocument());
}

void CGraphView::OnDraw(QPainter* pDC)
{
    CGraphDoc* pDoc = GetDocument();
    if (!pDoc || !GraphHoldsMeasurement(*pDoc->m_pGraphData))
        return;
    // The page layout resolves the page's pending line ends into step
    // indices; the painting of its primitives comes with the page painter.
    const PAGESOURCE source = IsPrinting(pDC)
        ? PAGESOURCE{GetDeviceCaps(pDC, HORZRES), GetDeviceCaps(pDC, VERTRES), true}
        : PAGESOURCE{width(), height(), false};
    DrawGraphPage(pDoc->m_pGraphData, m_nPage, source);
}
