/*
 * Builds graph data by running the particle analysis on a generated snowflake, and sets line
 * ranges on the pages that were measured.
 */
#include "support/graph_fixture.h"

#include "core/analysis/particle_analysis.h"
#include "core/platform/global_memory.h"
#include "samplegen/samplegen.h"

GRAPHDATA MeasuredKoch(int level, int size, float fMinStep, float fMaxStep, int nSteps)
{
    GRAPHDATA data;
    GraphDataInit(&data);
    HGLOBAL hDib = SampleToDib(MakeKochSnowflake(level, size));
    // Without an image the caller gets the record as GraphDataInit left it, with nothing measured.
    if (!hDib)
        return data;
    ANALYSISPARAMS params{};
    params.hDibBlock = hDib;
    params.bHybrid = params.bBoxCount = params.bMass = 1;
    params.fMinStep = fMinStep;
    params.fMaxStep = fMaxStep;
    params.nSteps = nSteps;
    params.nSeedX = size / 2;
    params.nSeedY = size / 2;
    params.nParticleColor = 255;
    params.bComputeArea = 1;
    CParticleAnalysis analysis;
    analysis.Run(&params, &data);
    GlobalFree(hDib);
    return data;
}

void SetLines(GRAPHDATA* pData, int from1, int to1, int from2, int to2)
{
    for (int page = 1; page <= 3; ++page) {
        if (!GraphPageMeasured(*pData, page))
            continue;
        // SetLines(&data, 0, 9, 10, 19) gives two lines; with to2 at 0 the count is 1 and the
        // second range is zeroed, whatever from2 holds.
        pData->nLines[page] = to2 > 0 ? 2 : 1;
        pData->xLine1From[page] = from1;
        pData->xLine1To[page] = to1;
        pData->xLine2From[page] = to2 > 0 ? from2 : 0;
        pData->xLine2To[page] = to2 > 0 ? to2 : 0;
    }
}
