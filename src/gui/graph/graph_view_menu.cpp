// The graph view's context menu and its page commands.
#include <QMenu>
#include <memory>

#include "core/graph/method_table.h"
#include "core/render/local_dimension_page.h"
#include "gui/graph/graph_resource.h"
#include "gui/graph/graph_doc.h"
#include "gui/graph/graph_menu.h"
#include "gui/graph/graph_view.h"

namespace {

bool AnyMethodMeasured(const GRAPHDATA& data)
{
    for (const MeasuringMethod& m : kMeasuringMethods)
        if (GraphPageMeasured(data, m.page))
            return true;
    return false;
}

} // namespace

void CGraphView::OnRButtonDown(const QPoint& point)
{
    // The view's window rectangle moves the client point onto the screen.
    const QPoint screen = mapToGlobal(point);
    std::unique_ptr<QMenu> pMenu(LoadGraphMenu(this));
    UpdateGraphMenu(pMenu.get());
    const unsigned nID = GraphMenuCommand(pMenu->exec(screen));
    // The command runs once the menu is gone, as a posted command would.
    pMenu.reset();
    OnGraphCommand(nID);
}

void CGraphView::UpdateGraphMenu(QMenu* pMenu) const
{
    const CGraphDoc* pDoc = GetDocument();
    const GRAPHDATA* pData = pDoc ? &pDoc->m_graphData : nullptr;
    // During a pick everything is out of reach: a pick ends only by its clicks.
    const bool bFree = pData && GraphHoldsMeasurement(*pData) && m_nPickState == 0;
    for (QAction* pAction : pMenu->actions()) {
        bool bEnabled = bFree;
        const unsigned nID = GraphMenuCommand(pAction);
        if (const MeasuringMethod* m = MethodOfPageCommand(nID)) {
            bEnabled = bFree && pData->*m->flag != 0;
        } else {
            switch (nID) {
            case ID_GENERAL_INFO: break;
            case ID_LOCAL_DIMENSIONS: bEnabled = bFree && AnyMethodMeasured(*pData); break;
            // Only a method page has lines to edit.
            case ID_GRAPH_EDITOR: bEnabled = bFree && MethodOfPage(m_nPage); break;
            default: continue;
            }
        }
        pAction->setEnabled(bEnabled);
    }
}

void CGraphView::OnGraphCommand(unsigned nID)
{
    if (const MeasuringMethod* m = MethodOfPageCommand(nID)) {
        SetPage(m->page);
        return;
    }
    switch (nID) {
    case ID_GENERAL_INFO: OnGeneralInfoPage(); break;
    case ID_LOCAL_DIMENSIONS: OnLocalDimensionPage(); break;
    case ID_GRAPH_EDITOR: OnGraphEditor(); break;
    default: break;
    }
}

void CGraphView::OnGeneralInfoPage() { SetPage(0); }
void CGraphView::OnHybridPage() { SetPage(1); }
void CGraphView::OnBoxCountPage() { SetPage(2); }
void CGraphView::OnCoveringSetPage() { SetPage(3); }
void CGraphView::OnLocalDimensionPage() { SetPage(kLocalDimensionPage); }

void CGraphView::SetPage(int nPage)
{
    m_nPage = nPage;
    m_strPickNote.clear(); // it spoke of the page left
    ShowStatus();
    if (CGraphDoc* pDoc = GetDocument())
        pDoc->UpdateAllViews(nullptr);
}
