/*
 * Maps a click's client x back to a step index by undoing the logarithmic x axis. The pixel
 * distance from the origin, divided by the x scale, gives ln of the step in pixels; its
 * exponential over nFeret is the fraction looked up in the page's steps. Both public functions
 * take this path, so the same click and view give the same index.
 */
#include "core/numerics/pending_ends.h"

#include <cmath>
#include <utility>
#include <vector>

#include "core/graph/method_table.h"
#include "core/numerics/line_fit.h"

namespace {

// ln of the step in pixels under the click that stored `v`.
double ClickLog(int32_t v, int32_t nOriginX, int32_t nOffsetX, float fScaleX)
{
    // v is minus the client x, so subtracting it adds the click: v = -150, offset 0, origin 50 and
    // scale 20 give 100 / 20 = 5.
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

// The step fraction of a step of e^lnPixels pixels.
float ClickFraction(const GRAPHDATA& data, double lnPixels)
{
    return static_cast<float>(std::exp(lnPixels) / data.nFeret);
}

bool CanMapClicks(int nPage, float fScaleX)
{
    return MethodOfPage(nPage) && fScaleX != 0.0f && std::isfinite(fScaleX);
}

} // namespace

int32_t StepUnderClick(const GRAPHDATA& data, int nPage, int32_t nClickX, int32_t nOriginX, int32_t nOffsetX,
                       float fScaleX)
{
    if (!CanMapClicks(nPage, fScaleX))
        return -1;
    const int32_t count = PageStepCount(data, nPage);
    if (count <= 0)
        return -1;
    const double a = ClickLog(-nClickX, nOriginX, nOffsetX, fScaleX);
    return FirstStepAtLeast(*data.pSteps, count, ClickFraction(data, a));
}

void ResolvePendingEnds(GRAPHDATA* pData, int nPage, int32_t nOriginX, int32_t nOffsetX, float fScaleX)
{
    if (!CanMapClicks(nPage, fScaleX))
        return;
    const int32_t count = PageStepCount(*pData, nPage);
    if (count <= 0)
        return;
    const std::vector<float>& steps = *pData->pSteps;
    for (int nLine = 1; nLine <= 2; ++nLine) {
        int32_t& from = LineFrom(*pData, nPage, nLine);
        int32_t& to = LineTo(*pData, nPage, nLine);
        // Resolved ends are 0 or more, so a repeated call leaves the line alone.
        if (from >= 0)
            continue;
        double a = ClickLog(from, nOriginX, nOffsetX, fScaleX);
        double b = ClickLog(to, nOriginX, nOffsetX, fScaleX);
        // A larger fraction never finds an earlier step, so ordering the logs ensures from <= to.
        if (b < a)
            std::swap(a, b);
        from = FirstStepAtLeast(steps, count, ClickFraction(*pData, a));
        to = FirstStepAtLeast(steps, count, ClickFraction(*pData, b));
    }
}
