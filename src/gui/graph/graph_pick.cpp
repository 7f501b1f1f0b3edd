// The graph editor and the clicks that place the ends of the fitted lines.
#include <QCursor>
#include <QMouseEvent>

#include "gui/graph/graph_cursors.h"
#include "gui/graph/graph_doc.h"
#include "gui/graph/graph_edit_dlg.h"
#include "gui/graph/graph_view.h"

void CGraphView::OnGraphEditor()
{
    CGraphDoc* pDoc = GetDocument();
    if (m_nPage == 0 || !pDoc)
        return;
    m_ptDialog = QCursor::pos();
    CGraphEditDlg dlg(nullptr);
    if (!dlg.Prepare(m_ptDialog.x(), m_ptDialog.y(), &m_nLines))
        return;
    if (dlg.exec() != QDialog::Accepted) {
        SetPickState(0);
        return;
    }
    SetPickState(1);
    GRAPHDATA& data = pDoc->m_graphData;
    data.nLines[m_nPage] = m_nLines;
    if (m_nLines == 1) {
        data.xLine2From[m_nPage] = 0;
        data.xLine2To[m_nPage] = 0;
    }
    // Line 1 keeps its old ends until they are picked; nothing redraws yet.
    pDoc->SetModifiedFlag(true);
}

void CGraphView::OnLButtonDown(const QPoint& point)
{
    CGraphDoc* pDoc = GetDocument();
    if (m_nPickState == 0 || !pDoc)
        return;
    GRAPHDATA& data = pDoc->m_graphData;
    // Stored as a pending end, minus the client x; the next drawing of the
    // page turns it into a step index. A click at x = 0 stores step index 0.
    const int32_t v = -point.x();
    bool bRedraw = false;
    switch (m_nPickState) {
    case 1:
        data.xLine1From[m_nPage] = v;
        SetPickState(2);
        break;
    case 2:
        data.xLine1To[m_nPage] = v;
        SetPickState(m_nLines == 2 ? 3 : 0);
        bRedraw = true;
        break;
    case 3:
        data.xLine2From[m_nPage] = v;
        SetPickState(4);
        break;
    case 4:
        data.xLine2To[m_nPage] = v;
        SetPickState(0);
        bRedraw = true;
        break;
    default:
        break;
    }
    // Picking leaves the modified flag alone.
    if (bRedraw)
        pDoc->UpdateAllViews(nullptr);
}

void CGraphView::SetPickState(int nPickState)
{
    m_nPickState = nPickState;
    if (nPickState == 0)
        viewport()->unsetCursor();
    else
        viewport()->setCursor(GraphPickCursor(nPickState));
}

void CGraphView::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(point);
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(point);
    CView::mousePressEvent(event);
}
