/*
 * Runs one analysis under a wait cursor and turns its record into a graph document, or its failure
 * into a message. The box of the particle goes back to the caller after a successful run even when
 * no document could be made.
 */
#include "gui/analysis/particle_graph.h"

#include "core/analysis/particle_analysis.h"
#include "core/graph/graph_data.h"
#include "gui/analysis/analysis_messages.h"
#include "gui/analysis/stage_progress_dlg.h"
#include "gui/framework/doc_template.h"
#include "gui/framework/message_box.h"
#include "gui/framework/wait_cursor.h"
#include "gui/graph/graph_doc.h"
#include "gui/image/pixel_limit.h"

CMeasuredParticle MeasureIntoGraph(const ANALYSISPARAMS& params, CDocTemplate* pGraphTemplate,
                                   const CImageScale& scale, const QString& sourceImage)
{
    CMeasuredParticle result;
    GRAPHDATA data;
    GraphDataInit(&data);
    // Declared before the analysis that gets its address, so it is destroyed after it.
    CStageProgressDlg progress;
    CParticleAnalysis analysis(&progress);
    analysis.SetMaxPixels(DesktopPixelBudget().maxPixels);
    BeginWaitCursor();
    const bool bRan = analysis.Run(&params, &data) != 0;
    if (bRan) {
        CDocument* pNew = pGraphTemplate ? pGraphTemplate->OpenDocumentFile(QString()) : nullptr;
        auto* pGraph = dynamic_cast<CGraphDoc*>(pNew);
        if (pGraph)
            pGraph->SetImageScale(scale);
        if (pGraph && pGraph->TakeGraphData(&data)) {
            result.pGraph = pGraph;
            if (!sourceImage.isEmpty())
                pGraph->SetSourceImage(sourceImage);
        } else {
            // No document took the record, so it is still this function's to free.
            GraphDataFree(&data);
        }
        result.minX = analysis.m_nMinX;
        result.minY = analysis.m_nMinY;
        result.maxX = analysis.m_nMaxX;
        result.maxY = analysis.m_nMaxY;
    }
    EndWaitCursor();
    // Only now, so that the box does not open under the wait cursor.
    if (!bRan)
        ShowMessageBox(nullptr, AnalysisRefusedText(analysis.GetFailure()), QString(), MB_OK | MB_ICONINFORMATION);
    return result;
}
