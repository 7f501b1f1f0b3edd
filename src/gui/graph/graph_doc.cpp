/*
 * Fills one measurement record from an analysis result or a graph stream, and writes it out again.
 * Both ways in can refuse: a result is checked before anything is moved, and the stream reader
 * hands back a reason that goes into a message box. On the way out, line ends still held as click
 * positions are first turned into step indices through a view's window, so what is saved depends
 * on the views attached at that moment.
 */
#include "gui/graph/graph_doc.h"

#include "core/graph/graph_stream.h"
#include "core/graph/method_table.h"
#include "core/platform/file.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/framework_prompts.h"
#include "gui/framework/message_box.h"
#include "gui/framework/refusal_text.h"
#include "gui/graph/graph_view.h"

CGraphDoc::CGraphDoc()
{
    GraphDataInit(&m_graphData);
}

bool CGraphDoc::TakeGraphData(GRAPHDATA* pSource)
{
    if (!GraphDataConsistent(*pSource))
        return false;
    // Fields are taken over one at a time instead of by assigning the whole struct, so nLines and
    // the line ends, which are not listed here, keep their values.
    GRAPHDATA& d = m_graphData;
    for (const MeasuringMethod& m : kMeasuringMethods)
        d.*m.flag = pSource->*m.flag;
    d.nContourPts = pSource->nContourPts;
    d.nWidth = pSource->nWidth;
    d.nHeight = pSource->nHeight;
    d.fMinStep = pSource->fMinStep;
    d.fMaxStep = pSource->fMaxStep;
    d.nSteps = pSource->nSteps;
    d.nFeret = pSource->nFeret;
    d.lPerimeter = pSource->lPerimeter;
    d.lParticlePts = pSource->lParticlePts;
    d.pContour = std::move(pSource->pContour);
    d.pSteps = std::move(pSource->pSteps);
    for (const MeasuringMethod& m : kMeasuringMethods)
        d.*m.values = std::move(pSource->*m.values);
    // The arrays now belong to this record alone.
    GraphDataFree(pSource);
    SetModifiedFlag(true);
    return true;
}

void CGraphDoc::ForgetSource()
{
    m_strSourceImage.clear();
    m_imageScale = CImageScale{};
}

void CGraphDoc::ResolvePendingLineEnds()
{
    for (const MeasuringMethod& m : kMeasuringMethods) {
        const int nPage = m.page;
        // A page without lines has no ends in use, so whatever is stored for it stays untouched.
        if (m_graphData.nLines[nPage] == 0)
            continue;
        CGraphView* pFirst = nullptr;
        CGraphView* pShowing = nullptr;
        // With views showing pages 2, 0 and 0, page 0 resolves through the second view and page 1,
        // shown by none, through the first.
        for (CView* pView : GetViews()) {
            auto* pGraphView = dynamic_cast<CGraphView*>(pView);
            if (!pGraphView)
                continue;
            if (!pFirst)
                pFirst = pGraphView;
            if (!pShowing && pGraphView->m_nPage == nPage)
                pShowing = pGraphView;
        }
        // When no view shows the page any more (the clicked one has turned
        // to another), the first view's window stands in for it.
        if (CGraphView* pView = pShowing ? pShowing : pFirst)
            pView->ResolvePendingEndsAsDrawn(nPage);
    }
}

bool CGraphDoc::OnNewDocument()
{
    return CDocument::OnNewDocument();
}

void CGraphDoc::ShowRefusal(const QString& path, const std::string& why)
{
    AfxMessageBox(RefusalText(FrameworkPrompt(AFX_IDP_FAILED_TO_OPEN_DOC), path, why), MB_OK | MB_ICONEXCLAMATION);
}

bool CGraphDoc::OnOpenDocument(const QString& path)
{
    std::string why;
    const FileOutcome outcome =
        ReadDocumentFile(path, [this, &why](CFile& file) { return GraphStreamRead(&m_graphData, file, &why); });
    // Only a refusal has a reason to show; other failures just return false from here.
    if (outcome == FileOutcome::refused)
        ShowRefusal(path, why);
    return outcome == FileOutcome::done;
}

bool CGraphDoc::OnSaveDocument(const QString& path)
{
    // Must come before the write, since the stream is made from the record as it stands, and a
    // click position means nothing without the window it was made in.
    ResolvePendingLineEnds();
    return WriteDocumentFile(path, [this](CFile& file) {
               GraphStreamWrite(m_graphData, file);
               return true;
           }) == FileOutcome::done;
}
