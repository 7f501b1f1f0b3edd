// Pending line ends resolved on request, for a save or copy that comes
// before the view has drawn them.
#include "core/render/graph_page.h"
#include "gui/graph/graph_doc.h"
#include "gui/graph/graph_view.h"

void CGraphView::ResolvePendingEndsAsDrawn(int nPage)
{
    if (CGraphDoc* pDoc = GetDocument())
        ResolvePageEnds(&pDoc->m_graphData, nPage, PageSource(nullptr));
}
