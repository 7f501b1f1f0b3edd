// Edit Copy and Paste in a graph view: the whole record as a graph stream,
// and for other programs the page shown and the measurement's table.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "core/render/measurement_table.h"
#include "gui/framework/message_box.h"
#include "gui/framework/wait_cursor.h"
#include "gui/graph/graph_clipboard.h"
#include "gui/graph/graph_doc.h"
#include "gui/graph/graph_sheet.h"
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
    QMimeData* pData = GraphMimeData(pDoc->m_graphData);
    if (!pData) {
        pClipboard->clear();
        return;
    }
    // After the graph block, which paste takes, what other programs paste:
    // the page shown as a drawing and as a picture, the numbers as text.
    const CGraphSheet sheet = GraphSheet(pDoc->m_graphData, m_nPage, size(), QString());
    if (!sheet.prims.empty()) {
        pData->setData(QStringLiteral("image/svg+xml"), SheetSvg(sheet));
        const QByteArray png = SheetPng(sheet, 2);
        if (!png.isEmpty())
            pData->setData(QStringLiteral("image/png"), png);
    }
    const CImageScale& scale = pDoc->GetImageScale();
    pData->setText(QString::fromStdString(MeasurementTable(pDoc->m_graphData, TableFormat::text, &scale)));
    pClipboard->setMimeData(pData);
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
    pDoc->ForgetSource();
    pDoc->SetModifiedFlag(true);
    pDoc->UpdateAllViews(nullptr);
}
