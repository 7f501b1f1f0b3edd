/*
 * Copies a front end's settings, the image handle and the seed pixel into one flat request, field
 * by field and without checking any value.
 */
#include "core/analysis/analysis_request.h"

ANALYSISPARAMS AnalysisRequest(const CAnalysisSettings& settings, HGLOBAL hDib, int32_t seedX, int32_t storedRow)
{
    ANALYSISPARAMS params{};
    params.hDibBlock = hDib;
    // RequestFlag gives a pointer to member, so each method's flag is found by its index.
    for (const MeasuringMethod& m : kMeasuringMethods)
        params.*RequestFlag(m) = int32_t(settings.methods[MethodIndex(m)]);
    params.fMinStep = settings.minStep;
    params.fMaxStep = settings.maxStep;
    params.nSteps = settings.steps;
    params.nSeedX = seedX;
    params.nSeedY = storedRow;
    params.nParticleColor = settings.particle;
    params.nBackgroundColor = settings.background;
    params.bComputeArea = int32_t(settings.computeArea);
    params.bLogSteps = int32_t(settings.logSteps);
    params.nGridShifts = settings.gridShifts;
    return params;
}
