#include "gui/image/zandry_view.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>

#include "gui/framework/message_box.h"
#include "gui/framework/wait_cursor.h"
#include "gui/image/dib_image.h"
#include "gui/image/image_clipboard.h"
#include "gui/image/image_print.h"
#include "gui/image/zandry_doc.h"
#include "gui/image/zoomed_drawing.h"

CZandryView::CZandryView()
{
    // The status bar follows the pointer over the image.
    viewport()->setMouseTracking(true);
}

CZandryDoc* CZandryView::GetDocument() const
{
    return static_cast<CZandryDoc*>(CScrollView::GetDocument());
}

void CZandryView::OnDraw(QPainter* pDC)
{
    CZandryDoc* pDoc = GetDocument();
    if (!pDoc || !pDoc->GetDibBlock())
        return;
    const QSize size = pDoc->GetImageSize();

    // On screen pixel for pixel at the scrolled origin; on paper as large as
    // the printable area takes it, in proportion on the printer's own pixel aspect.
    QRect dest(QPoint(0, 0), size);
    if (!IsPrinting(pDC) && !(m_zoom == CZoom{})) {
        if (m_zoomSource.isNull())
            m_zoomSource = DibDecodeImage(pDoc->GetDibBlock());
        // The painter is already moved by the scroll position.
        const QRect visible(GetScrollPosition(), viewport()->size());
        pDC->drawImage(visible.topLeft(), ZoomedPart(m_zoomSource, m_zoom, visible));
        DrawOutlines(pDC);
        return;
    }
    if (IsPrinting(pDC)) {
        const ImagePageMetrics page{GetDeviceCaps(pDC, HORZRES), GetDeviceCaps(pDC, LOGPIXELSX),
                                    GetDeviceCaps(pDC, LOGPIXELSY), GetDeviceCaps(pDC, VERTRES)};
        dest = ImagePrintRect(page, size.width(), size.height());
    }
    DibDraw(*pDC, dest, pDoc->GetDibBlock(), pDoc->GetDecodedImage());
    if (!IsPrinting(pDC))
        DrawOutlines(pDC);
}

void CZandryView::SetParticleOutlines(const void* pOwner, std::vector<QPolygonF> outlines)
{
    if (outlines.empty()) {
        if (m_outlines.erase(pOwner) == 0)
            return;
    } else {
        m_outlines[pOwner] = std::move(outlines);
    }
    viewport()->update();
}

void CZandryView::DrawOutlines(QPainter* pDC) const
{
    if (m_outlines.empty())
        return;
    pDC->save();
    pDC->setRenderHint(QPainter::Antialiasing, false);
    pDC->scale(m_zoom.Factor(), m_zoom.Factor());
    // A light line on a wider dark one, the same screen width at any zoom,
    // so that it shows on black and on white alike.
    QPen under(QColor(0, 0, 0), 3);
    under.setCosmetic(true);
    QPen over(QColor(255, 64, 32), 1);
    over.setCosmetic(true);
    for (const QPen& pen : {under, over}) {
        pDC->setPen(pen);
        for (const auto& [pOwner, outlines] : m_outlines)
            for (const QPolygonF& outline : outlines)
                pDC->drawPolygon(outline);
    }
    pDC->restore();
}

void CZandryView::OnUpdate(CView* pSender, long lHint, QObject* pHint)
{
    m_zoomSource = QImage();
    m_outlines.clear(); // of particles of the image before
    CScrollView::OnUpdate(pSender, lHint, pHint);
}

void CZandryView::OnInitialUpdate()
{
    CScrollView::OnInitialUpdate();
    CZandryDoc* pDoc = GetDocument();
    SetScrollSizes(MM_TEXT, pDoc ? ZoomedSize(pDoc->GetImageSize(), m_zoom) : QSize(1, 1), sizeDefault, sizeDefault);
}

bool CZandryView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

void CZandryView::OnBeginPrinting(QPainter*, CPrintInfo*) {}

void CZandryView::OnEndPrinting(QPainter*, CPrintInfo*) {}

bool CZandryView::OnUpdateCopyImage() const
{
    const CZandryDoc* pDoc = GetDocument();
    return pDoc && pDoc->GetDibBlock();
}

bool CZandryView::OnUpdatePasteImage() const
{
    return ImageMimeDataHasImage(QGuiApplication::clipboard()->mimeData());
}

void CZandryView::OnCopyImage()
{
    CZandryDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    CWaitCursor wait;
    QClipboard* pClipboard = QGuiApplication::clipboard();
    // Out of memory for the copy leaves the clipboard empty, not stale.
    if (QMimeData* pData = ImageMimeData(pDoc->GetDibBlock()))
        pClipboard->setMimeData(pData);
    else
        pClipboard->clear();
}

void CZandryView::OnPasteImage()
{
    CZandryDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    CWaitCursor wait;
    QString why;
    HGLOBAL hCopy = ImageBlockFromMimeData(QGuiApplication::clipboard()->mimeData(), &why);
    if (!hCopy) {
        // The document stays as it was; a refusal says why.
        if (!why.isEmpty())
            ShowMessageBox(nullptr, why, QString(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    pDoc->ReplaceDibBlock(hCopy);
    pDoc->PrepareImage();
    pDoc->SetModifiedFlag(true);
    // Only the pasting view gets the new range; a refused image leaves the
    // size, and so the range, the document had before.
    SetScrollSizes(MM_TEXT, ZoomedSize(pDoc->GetImageSize(), m_zoom), sizeDefault, sizeDefault);
    pDoc->UpdateAllViews(nullptr);
}
