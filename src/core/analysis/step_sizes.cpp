// Step sizes from the measurement limits, as fractions of the Feret diameter.
#include <utility>

#include "core/analysis/particle_analysis.h"

namespace {

// F x fraction truncated toward zero, the product formed in double. A
// fraction that is not >= 0 (negative, or NaN) reads as 0, as CorrectLimits
// would have made it, so that no request can ask for more steps
// than F / 2 + 1; large products are held inside 32 bits (they become F / 2
// below anyway).
int32_t StepPixels(int32_t F, float fraction)
{
    if (!(fraction >= 0))
        return 0;
    double v = double(F) * double(fraction);
    if (v > 1073741824.0)
        v = 1073741824.0;
    return int32_t(v);
}

int32_t SettleLimit(int32_t F, float fraction)
{
    int32_t d = StepPixels(F, fraction);
    if (d == 0)
        d = 1;
    if (d >= F / 2)
        d = F / 2;
    return d;
}

} // namespace

void CParticleAnalysis::MakeSteps(const ANALYSISPARAMS* pParams, GRAPHDATA* pData)
{
    const int32_t F = pData->nFeret;
    int32_t dMin = SettleLimit(F, pParams->fMinStep);
    int32_t dMax = SettleLimit(F, pParams->fMaxStep);
    if (dMin > dMax)
        std::swap(dMin, dMax);
    pData->fMinStep = float(double(dMin) / double(F));
    pData->fMaxStep = float(double(dMax) / double(F));
    const int32_t range = dMax - dMin + 1;
    int32_t nSteps = range < pParams->nSteps ? range : pParams->nSteps;
    if (nSteps < 0)
        nSteps = 0; // a negative request asks for no steps
    pData->nSteps = nSteps;
    pData->pSteps.reset();
    if (nSteps == 0)
        return;
    // inc is a single-precision value; each entry is formed in double from
    // it and rounded once.
    const float inc = float(double(range) / double(nSteps));
    std::vector<float> steps(static_cast<size_t>(nSteps));
    for (int32_t i = 0; i < nSteps; ++i)
        steps[size_t(i)] = float((double(i) * double(inc) + double(dMin)) / double(F));
    pData->pSteps = std::move(steps);
}
