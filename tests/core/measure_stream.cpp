/*
 * Measures one image with a fixed small request and hands back the resulting record as the bytes
 * of its graph stream, so that two measurements can be compared byte for byte.
 */
#include "core/measure_stream.h"

#include "core/analysis/particle_analysis.h"
#include "core/graph/graph_stream.h"
#include "core/platform/file.h"

ANALYSISPARAMS SmallMeasureRequest(HGLOBAL hDib, int32_t x, int32_t row, int32_t particle)
{
    ANALYSISPARAMS params{};
    params.hDibBlock = hDib;
    params.bHybrid = params.bBoxCount = params.bMass = 1;
    params.fMaxStep = 0.5f;
    params.nSteps = 20;
    params.nSeedX = x;
    params.nSeedY = row;
    params.nParticleColor = particle;
    params.bComputeArea = 1;
    return params;
}

std::vector<uint8_t> MeasureStream(HGLOBAL hDib, int32_t x, int32_t row, int32_t particle, int32_t* contourPts)
{
    const ANALYSISPARAMS params = SmallMeasureRequest(hDib, x, row, particle);
    GRAPHDATA data;
    GraphDataInit(&data);
    CParticleAnalysis analysis;
    if (!analysis.Run(&params, &data))
        return {};
    // Copied out before GraphDataFree, and left unwritten when the analysis refused, since that
    // path has already returned.
    if (contourPts)
        *contourPts = data.nContourPts;
    CMemFile out;
    GraphStreamWrite(data, out);
    GraphDataFree(&data);
    return out.TakeData();
}
