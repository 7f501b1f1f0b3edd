/*
 * Works out where everything on a method page goes: integer shares of the page for axes and fonts,
 * then a log scale for each axis. The plot's W and H must be set before the two scales, which are
 * computed from them. Each scale starts out marked as missing and is marked present only once its
 * factor and offset are both known to be usable. MethodX and MethodY then map logs to pixels with
 * that pair.
 */
#include "core/render/method_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/render/device_math.h"
#include "core/graph/method_table.h"
#include "core/numerics/line_fit.h"

namespace {

// A log span of zero or less (one step size, one value) is widened to one
// unit of ln around its middle.
void WidenFlatSpan(double* lo, double* hi)
{
    // Ordered first, so a reversed pair is not taken for a flat one. Two equal logs of 3.0 become
    // 2.5 and 3.5.
    if (*hi < *lo)
        std::swap(*lo, *hi);
    if (*hi - *lo < 1.0) {
        const double mid = (*lo + *hi) / 2.0;
        *lo = mid - 0.5;
        *hi = mid + 0.5;
    }
}

void LayoutValueAxis(const GRAPHDATA& data, int nPage, METHODLAYOUT* lay)
{
    lay->bYScale = false;
    lay->yBot = lay->yTop = 0.0f;
    lay->L0 = 0.0;
    lay->fScaleY = 0.0f;
    lay->oY = 0;

    const int32_t count = PageStepCount(data, nPage);
    const std::vector<float>* values = GraphPageValues(data, nPage);
    // Only values below this start lower the minimum, and only values above 0 raise the maximum.
    float vMin = static_cast<float>(data.nFeret) * 10000.0f;
    float vMax = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        const float v = (*values)[i];
        if (v < vMin)
            vMin = v;
        if (v > vMax)
            vMax = v;
    }
    const double range = static_cast<double>(vMax) - vMin;
    const MeasuringMethod* method = MethodOfPage(nPage);
    if (method && method->valueAxis == ValueAxis::areas) {
        // Areas from 10 to 110 get a margin of 20: yTop is 130 and yBot would be -10, so it
        // becomes 0. That has no log, so ln 0, the value 1, is put on the x axis.
        const double margin = static_cast<double>(0.2f) * range;
        lay->yTop = static_cast<float>(vMax + margin);
        lay->yBot = static_cast<float>(vMin - margin);
        if (lay->yBot <= 0.0f) {
            lay->yBot = 0.0f;
            lay->L0 = 0.0;
        } else {
            lay->L0 = std::log(static_cast<double>(lay->yBot));
        }
    } else {
        // Lengths from 10 to 14 get a margin of 2, so the axis runs from 8 to 16. The floor of 0.5
        // keeps the log finite.
        const double margin = 0.5 * range;
        lay->yTop = static_cast<float>(vMax + margin);
        lay->yBot = static_cast<float>(vMin - margin);
        if (lay->yBot < 0.5f)
            lay->yBot = 0.5f;
        lay->L0 = std::log(static_cast<double>(lay->yBot));
    }
    if (count <= 0)
        return;

    double span = std::log(static_cast<double>(lay->yTop)) - lay->L0;
    // Written so that a NaN span also fails. A single value leaves yTop equal to yBot; the limits
    // are then rebuilt from the logs of the values.
    if (!(std::isfinite(span) && span > 0.0)) {
        double lo = LogOrZero(vMin);
        double hi = LogOrZero(vMax);
        if (!std::isfinite(lo) || !std::isfinite(hi))
            return;
        WidenFlatSpan(&lo, &hi);
        lay->L0 = lo;
        lay->yBot = static_cast<float>(std::exp(lo));
        lay->yTop = static_cast<float>(std::exp(hi));
        span = hi - lo;
    }
    // A tenth of H stays free at the top: H 500 and a span of 2.25 give 200 pixels per unit of ln.
    const float scale = static_cast<float>((lay->H - static_cast<double>(0.1f) * lay->H) / span);
    const double offset = static_cast<double>(scale) * lay->L0;
    // The offset is checked before TruncCoord turns it into a coordinate.
    if (!(std::isfinite(scale) && scale > 0.0f && InCoordRange(offset)))
        return;
    lay->fScaleY = scale;
    lay->oY = TruncCoord(offset);
    lay->bYScale = true;
}

void LayoutStepAxis(const GRAPHDATA& data, METHODLAYOUT* lay)
{
    lay->bXScale = false;
    lay->fScaleX = 0.0f;
    lay->nOffsetX = 0;

    // A product of zero gives minus infinity and a negative one NaN; either leaves the axis
    // without a scale.
    double x0 = std::log(static_cast<double>(data.nFeret) * data.fMinStep);
    double x1 = std::log(static_cast<double>(data.nFeret) * data.fMaxStep);
    if (!std::isfinite(x0) || !std::isfinite(x1))
        return;
    // Only a zero or reversed span is widened here. A short positive one, even under one unit of
    // ln, is stretched over the axis as it is.
    if (!(x1 - x0 > 0.0))
        WidenFlatSpan(&x0, &x1);
    const float scale = static_cast<float>((lay->W - lay->W * static_cast<double>(0.06666667f)) / (x1 - x0));
    const double offset = static_cast<double>(scale) * x0;
    if (!(std::isfinite(scale) && scale > 0.0f && InCoordRange(offset)))
        return;
    lay->fScaleX = scale;
    lay->nOffsetX = TruncCoord(offset);
    lay->bXScale = true;
}

} // namespace

METHODLAYOUT LayoutMethodPage(const GRAPHDATA& data, int nPage, const PAGERECT& rc)
{
    METHODLAYOUT lay{};
    lay.rc = rc;
    lay.x0 = rc.left + (rc.right - rc.left) / 10;
    lay.y0 = rc.top + 9 * (rc.bottom - rc.top) / 10;
    lay.xR = rc.right - (rc.right - lay.x0) / 20;
    lay.W = lay.xR - lay.x0;
    lay.H = (lay.y0 - rc.top) - (lay.y0 - rc.top) / 20;
    lay.hT = rc.bottom / 14 - rc.top - 2;
    lay.wT = lay.W / 30;
    lay.hL = lay.hT / 2;
    lay.wL = lay.wT / 3;
    lay.hC = TruncCoord(0.4f * static_cast<double>(rc.bottom - lay.y0));
    lay.wC = lay.x0 / 7;
    LayoutValueAxis(data, nPage, &lay);
    LayoutStepAxis(data, &lay);
    return lay;
}

int32_t MethodY(const METHODLAYOUT& lay, double lnValue)
{
    // With y0 630, a scale of 200 and L0 2.0, oY is 400, and ln 3.0 lands at 430. L0 itself lands
    // on y0.
    return lay.y0 + lay.oY - TruncCoord(static_cast<double>(lay.fScaleY) * lnValue);
}

int32_t MethodX(const METHODLAYOUT& lay, const GRAPHDATA& data, float fStep)
{
    const double ln = std::log(static_cast<double>(data.nFeret) * fStep);
    return lay.x0 - lay.nOffsetX + TruncCoord(static_cast<double>(lay.fScaleX) * ln);
}
