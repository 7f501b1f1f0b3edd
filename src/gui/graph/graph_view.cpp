#include "gui/graph/graph_view.h"

#include "gui/graph/graph_doc.h"

CGraphView::CGraphView() = default;

CGraphDoc* CGraphView::GetDocument() const
{
    return static_cast<CGraphDoc*>(CView::GetDocument());
}

void CGraphView::OnDraw(QPainter*)
{
    // The page drawing arrives with the renderer; the background is the page.
}
