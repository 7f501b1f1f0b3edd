/*
 * Makes synthetic graph records from formulas, with no image or analysis run, and places them in
 * documents and windows of the graph template. GraphRecord fills the record, and NewGraphDocWith
 * moves it into a fresh document and refreshes the views. The document functions go through
 * g_pGraphTemplate, which must already be set.
 */
#include "support/graph_records.h"

#include <cmath>

#include "core/graph/graph_stream.h"
#include "core/platform/file.h"
#include "gui/app/zandry_app.h"
#include "gui/framework/doc_template.h"
#include "gui/framework/mdi_child_wnd.h"
#include "gui/graph/graph_doc.h"
#include "gui/graph/graph_view.h"

GRAPHDATA GraphRecord(int nContourPts, int nSteps, bool bHybrid, bool bBoxCount, bool bMass)
{
    GRAPHDATA data;
    GraphDataInit(&data);
    data.bHybrid = bHybrid;
    data.bBoxCount = bBoxCount;
    data.bMass = bMass;
    data.nContourPts = nContourPts;
    data.nFeret = 100;
    data.fMinStep = 0.05f;
    data.fMaxStep = 0.5f;
    data.nSteps = nSteps;
    data.lPerimeter = 4 * nContourPts;
    data.lParticlePts = nContourPts * nContourPts;
    std::vector<CONTOURPOINT> contour;
    for (int i = 0; i < nContourPts; ++i) {
        // Points lie on an ellipse around (50, 40) at equal angles; i stops before the full turn,
        // so the first point is not repeated at the end.
        const double a = 2 * M_PI * i / nContourPts;
        contour.push_back({int32_t(50 + 50 * std::cos(a)), int32_t(40 + 40 * std::sin(a))});
    }
    data.nWidth = 100;
    data.nHeight = 80;
    data.pContour = contour;
    std::vector<float> steps, hybrid, boxes, coveringSet;
    for (int i = 0; i < nSteps; ++i) {
        // Evenly spaced with both limits included: four steps give 0.05, 0.2, 0.35 and 0.5. A
        // single step takes the minimum, as the division would otherwise be by zero.
        const float s = nSteps > 1 ? data.fMinStep + (data.fMaxStep - data.fMinStep) * float(i) / float(nSteps - 1)
                                   : data.fMinStep;
        steps.push_back(s);
        hybrid.push_back(float(3.0 * std::pow(s, -0.25)));
        // Counts are rounded to whole numbers, so they follow the power law only nearly: at step
        // 0.5 the value 98.49 becomes 98.
        boxes.push_back(std::round(float(40.0 * std::pow(s, -1.3))));
        coveringSet.push_back(std::round(float(30.0 * std::pow(s, -1.8))));
    }
    data.pSteps = steps;
    if (bHybrid)
        data.pHybrid = hybrid;
    if (bBoxCount)
        data.pBoxes = boxes;
    if (bMass)
        data.pMass = coveringSet;
    return data;
}

QByteArray GraphBytes(const GRAPHDATA& data)
{
    CMemFile file;
    GraphStreamWrite(data, file);
    const std::vector<uint8_t>& bytes = file.Data();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

CGraphDoc* NewGraphDoc()
{
    return static_cast<CGraphDoc*>(g_pGraphTemplate->OpenDocumentFile(QString()));
}

CGraphDoc* NewGraphDocWith(GRAPHDATA data)
{
    CGraphDoc* pDoc = NewGraphDoc();
    if (!pDoc)
        return nullptr;
    GRAPHDATA& d = pDoc->m_graphData;
    // The new document's own record is released before the move replaces it. As d refers to the
    // document's member, the views find the new data when they are updated below.
    GraphDataFree(&d);
    d = std::move(data);
    pDoc->SetModifiedFlag(false);
    pDoc->UpdateAllViews(nullptr);
    return pDoc;
}

CGraphView* GraphViewOf(CGraphDoc* pDoc, size_t n)
{
    // A null document or an index past the last view gives null.
    return pDoc && n < pDoc->GetViews().size() ? static_cast<CGraphView*>(pDoc->GetViews()[n]) : nullptr;
}

CGraphView* NewGraphWindow(CGraphDoc* pDoc)
{
    CMDIChildWnd* pFrame = g_pGraphTemplate->CreateNewFrame(pDoc);
    g_pGraphTemplate->InitialUpdateFrame(pFrame, pDoc);
    return static_cast<CGraphView*>(pFrame->GetActiveView());
}
