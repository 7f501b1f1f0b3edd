// Edit Copy and Paste in a graph view: the whole record as a graph stream.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "gui/framework/message_box.h"
#include "gui/framework/wait_cursor.h"
#include "gui/graph/graph_clipboard.h"
#include "gui/graph/graph_doc.h"
#include "gui/graph/graph_view.h"

bool CGraphView::OnUpdateCopyGraph() const
{
    const CGraphDoc* pDoc = GetDocument();
    return pDoc && GraphHoldsMeasurement(pDoc->m_graphData);
}

bool CGraphView::OnUpdatePasteGraph() const
{
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    return pData && pData->hasFormat(m_cfGraph);
}

void CGraphView::OnCopyGraph()
{
    CGraphDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    CWaitCursor wait;
    // The block carries step indices, as a drawing of the page leaves them.
    pDoc->ResolvePendingLineEnds();
    QClipboard* pClipboard = QGuiApplication::clipboard();
    // Out of memory for the block leaves the clipboard empty, not stale.
    if (QMimeData* pData = GraphMimeData(pDoc->m_graphData))
        pClipboard->setMimeData(pData);
    else
        pClipboard->clear();
}

void CGraphView::OnPasteGraph()
{
    CGraphDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    if (!pData || !pData->hasFormat(m_cfGraph))
        return;
    QString why;
    bool bPasted;
    {
        CWaitCursor wait;
        bPasted = GraphPasteFromMimeData(pData, &pDoc->m_graphData, &why);
    }
    if (!bPasted) {
        // Nothing of the document has changed.
        AfxMessageBox(QStringLiteral("The graph on the clipboard cannot be pasted: %1.").arg(why),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The views keep their pages, pick states and lines choices.
    ++pDoc->m_nRecordSerial;
    pDoc->SetModifiedFlag(true);
    pDoc->UpdateAllViews(nullptr);
}
