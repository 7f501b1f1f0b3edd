// Step sizes from the measurement limits, as fractions of the Feret diameter.
#include <cmath>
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

// Whole pixel sizes from dMin to dMax, evenly spaced in the logarithm.
// Each size spaces the rest evenly from itself to dMax, so where the even
// spacing would give two sizes less than a pixel apart the small ones go a
// pixel apart and the rest spread out again; n <= dMax - dMin + 1 sizes
// always fit.
std::vector<int32_t> LogPixelSizes(int32_t dMin, int32_t dMax, int32_t n)
{
    std::vector<int32_t> sizes;
    sizes.reserve(size_t(n));
    sizes.push_back(dMin);
    for (int32_t i = 1; i < n; ++i) {
        const int32_t last = sizes.back();
        const int32_t left = n - i; // sizes still to place, this one included
        const double next = double(last) * std::pow(double(dMax) / double(last), 1.0 / double(left));
        int32_t p = int32_t(std::lround(next));
        if (i == n - 1)
            p = dMax;
        if (p <= last)
            p = last + 1;
        if (p > dMax - (left - 1))
            p = dMax - (left - 1);
        sizes.push_back(p);
    }
    return sizes;
}

// The fraction stored for a step of p pixels: the float nearest p / F, or
// the next one up where that one times F would truncate to p - 1, so that
// the box side is p and no two steps share a side.
float FractionOfPixels(int32_t p, int32_t F)
{
    float f = float(double(p) / double(F));
    while (int32_t(double(F) * double(f)) < p)
        f = std::nextafter(f, 1.0f);
    return f;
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
    if (pParams->bLogSteps) {
        const std::vector<int32_t> sizes = LogPixelSizes(dMin, dMax, nSteps);
        std::vector<float> steps(sizes.size());
        for (size_t i = 0; i < sizes.size(); ++i)
            steps[i] = FractionOfPixels(sizes[i], F);
        pData->pSteps = std::move(steps);
        return;
    }
    // inc is a single-precision value; each entry is formed in double from
    // it and rounded once.
    const float inc = float(double(range) / double(nSteps));
    std::vector<float> steps(static_cast<size_t>(nSteps));
    for (int32_t i = 0; i < nSteps; ++i)
        steps[size_t(i)] = float((double(i) * double(inc) + double(dMin)) / double(F));
    pData->pSteps = std::move(steps);
}
