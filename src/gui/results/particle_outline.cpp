#include "gui/results/particle_outline.h"

#include "core/analysis/particle_analysis.h"
#include "core/graph/graph_data.h"
#include "gui/results/results_model.h"

QPolygonF ParticleOutline(HGLOBAL hDib, int32_t height, const CAnalysisSettings& settings, const CResultRow& row)
{
    // Only the contour is wanted: no method, no area.
    CAnalysisSettings traceOnly = settings;
    traceOnly.methods.fill(false);
    traceOnly.computeArea = false;
    const int32_t storedRow = height - 1 - row.seedY;
    const ANALYSISPARAMS params = AnalysisRequest(traceOnly, hDib, row.seedX, storedRow);
    CParticleAnalysis analysis;
    analysis.SetThreads(1);
    // The table knows the particle's box: selecting it then costs its box.
    analysis.ExpectParticleWithin(row.left, height - row.top - row.height, row.left + row.width - 1,
                                  height - 1 - row.top);
    GRAPHDATA data;
    GraphDataInit(&data);
    QPolygonF outline;
    if (analysis.Run(&params, &data)) {
        // The record's contour is relative to the particle's box.
        const std::vector<CONTOURPOINT>& contour = GraphContour(data);
        outline.reserve(qsizetype(contour.size()));
        for (const CONTOURPOINT& p : contour)
            outline << QPointF(p.x + analysis.m_nMinX + 0.5, height - 1 - (p.y + analysis.m_nMinY) + 0.5);
    }
    GraphDataFree(&data);
    return outline;
}
