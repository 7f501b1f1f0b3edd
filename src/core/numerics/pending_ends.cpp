#include "core/numerics/pending_ends.h"

#include <cmath>
#include <utility>
#include <vector>

#include "core/numerics/line_fit.h"

namespace {

// ln of the step in pixels under the click that stored `v`.
double ClickLog(int32_t v, int32_t nOriginX, int32_t nOffsetX, float fScaleX)
{
    const int64_t d = static_cast<int64_t>(nOffsetX) - v - nOriginX;
    return d >= 0 ? static_cast<double>(d) / fScaleX : 0.0;
}

int32_t FirstStepAtLeast(const std::vector<float>& steps, int32_t count, float f)
{
    for (int32_t i = 0; i < count; ++i)
        if (steps[i] >= f)
            return i;
    return count - 1;
}

} // namespace

void ResolvePendingEnds(GRAPHDATA* pData, int nPage, int32_t nOriginX, int32_t nOffsetX, float fScaleX)
{
    if (nPage < 1 || nPage > 3 || fScaleX == 0.0f || !std::isfinite(fScaleX))
        return;
    const int32_t count = PageStepCount(*pData, nPage);
    if (count <= 0)
        return;
    const std::vector<float>& steps = *pData->pSteps;
    for (int nLine = 1; nLine <= 2; ++nLine) {
        int32_t& from = LineFrom(*pData, nPage, nLine);
        int32_t& to = LineTo(*pData, nPage, nLine);
        if (from >= 0)
            continue;
        double a = ClickLog(from, nOriginX, nOffsetX, fScaleX);
        double b = ClickLog(to, nOriginX, nOffsetX, fScaleX);
        if (b < a)
            std::swap(a, b);
        const float fa = static_cast<float>(std::exp(a) / pData->nFeret);
        const float fb = static_cast<float>(std::exp(b) / pData->nFeret);
        from = FirstStepAtLeast(steps, count, fa);
        to = FirstStepAtLeast(steps, count, fb);
    }
}
