// The graph editor and the clicks that place the ends of the fitted lines;
// Escape takes a pick back.
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

#include "core/graph/method_table.h"
#include "core/numerics/suggested_line.h"
#include "core/render/graph_page.h"
#include "gui/graph/graph_cursors.h"
#include "gui/graph/graph_doc.h"
#include "gui/graph/graph_edit_dlg.h"
#include "gui/graph/graph_status.h"
#include "gui/framework/context_menu_key.h"
#include "gui/graph/graph_view.h"

void CGraphView::OnGraphEditor()
{
    CGraphDoc* pDoc = GetDocument();
    if (!MethodOfPage(m_nPage) || !pDoc)
        return;
    m_ptDialog = QCursor::pos();
    GRAPHDATA& data = pDoc->m_graphData;
    CGraphEditDlg dlg(nullptr);
    if (!dlg.Prepare(m_ptDialog.x(), m_ptDialog.y(), &m_nLines))
        return;
    // The page's lines, shown checked; OK keeps what is checked.
    dlg.CheckChoice(data.nLines[m_nPage]);
    const int nPage = m_nPage;
    dlg.SetSuggest([pDoc, nPage]() {
        if (!PlaceSuggestedLine(&pDoc->m_graphData, nPage))
            return QStringLiteral("No scaling range on this page: nothing changed.");
        return QString();
    });
    const int nResult = dlg.exec();
    if (nResult == CGraphEditDlg::kSuggested) {
        // Placed as step indices: nothing to pick, the line stands as saved.
        SetPickState(0);
        pDoc->SetModifiedFlag(true);
        m_strPickNote = QStringLiteral("suggested ") + LineOutcomeText(data, m_nPage, 1);
        ShowStatus();
        pDoc->UpdateAllViews(nullptr);
        return;
    }
    if (nResult != QDialog::Accepted) {
        SetPickState(0);
        return;
    }
    m_pickUndo = PICKUNDO{m_nPage,
                          data.nLines[m_nPage],
                          {data.xLine1From[m_nPage], data.xLine1To[m_nPage], data.xLine2From[m_nPage],
                           data.xLine2To[m_nPage]},
                          pDoc->IsModified(),
                          pDoc->m_nRecordSerial};
    m_strPickNote.clear();
    SetPickState(1);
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
    int nDoneLine = 0; // the line whose second end this click placed
    switch (m_nPickState) {
    case 1:
        data.xLine1From[m_nPage] = v;
        SetPickState(2);
        break;
    case 2:
        data.xLine1To[m_nPage] = v;
        SetPickState(m_nLines == 2 ? 3 : 0);
        nDoneLine = 1;
        break;
    case 3:
        data.xLine2From[m_nPage] = v;
        SetPickState(4);
        break;
    case 4:
        data.xLine2To[m_nPage] = v;
        SetPickState(0);
        nDoneLine = 2;
        break;
    default:
        break;
    }
    if (nDoneLine) {
        // What the line covers, said at once: the ends resolved through this
        // view's layout, as its drawing will do, then put back pending for
        // the drawing itself.
        int32_t* ends[4] = {&data.xLine1From[m_nPage], &data.xLine1To[m_nPage], &data.xLine2From[m_nPage],
                            &data.xLine2To[m_nPage]};
        int32_t pending[4];
        for (int i = 0; i < 4; ++i)
            pending[i] = *ends[i];
        ResolvePageEnds(&data, m_nPage, PageSource(nullptr));
        m_strPickNote = LineOutcomeText(data, m_nPage, 1);
        if (nDoneLine == 2)
            m_strPickNote += QStringLiteral("; ") + LineOutcomeText(data, m_nPage, 2);
        for (int i = 0; i < 4; ++i)
            *ends[i] = pending[i];
    }
    if (m_nPickState == 0)
        m_pickUndo.reset();
    m_ptPointer = point;
    ShowStatus();
    // Picking leaves the modified flag alone.
    if (nDoneLine)
        pDoc->UpdateAllViews(nullptr);
}

void CGraphView::OnCancelPick()
{
    CGraphDoc* pDoc = GetDocument();
    if (m_nPickState == 0)
        return;
    SetPickState(0);
    // After a paste the ends kept are another record's: the pick just ends.
    if (pDoc && m_pickUndo && m_pickUndo->nRecordSerial == pDoc->m_nRecordSerial) {
        GRAPHDATA& data = pDoc->m_graphData;
        const PICKUNDO& u = *m_pickUndo;
        data.nLines[u.nPage] = u.nLines;
        data.xLine1From[u.nPage] = u.ends[0];
        data.xLine1To[u.nPage] = u.ends[1];
        data.xLine2From[u.nPage] = u.ends[2];
        data.xLine2To[u.nPage] = u.ends[3];
        pDoc->SetModifiedFlag(u.bModified);
        // A first line may already be drawn: every view shows the old lines.
        pDoc->UpdateAllViews(nullptr);
    }
    m_pickUndo.reset();
    m_strPickNote = PickCancelledText();
    ShowStatus();
}

void CGraphView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_nPickState != 0) {
        OnCancelPick();
        event->accept();
        return;
    }
    // Menu 118 from the keyboard, as the right button opens it.
    if (IsContextMenuKey(event)) {
        event->accept();
        OnRButtonDown(KeyboardMenuPoint(this));
        return;
    }
    CView::keyPressEvent(event);
}

void CGraphView::SetPickState(int nPickState)
{
    m_nPickState = nPickState;
    if (nPickState == 0)
        viewport()->unsetCursor();
    else
        viewport()->setCursor(GraphPickCursor(nPickState));
    // Escape reaches a view that has the keyboard.
    if (nPickState == 1)
        setFocus(Qt::OtherFocusReason);
    ShowStatus();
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
