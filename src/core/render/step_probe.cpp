/*
 * Lays the method page out for the given source, rejects points outside the plot, then scans the
 * page's steps for the one whose mapped x is nearest the pointer. The y coordinate takes part only
 * in the bounds test. The click step is asked of StepUnderClick with the same layout's origin,
 * offset and scale, not taken from the nearest step.
 */
#include "core/render/step_probe.h"

#include <cstdlib>

#include "core/graph/method_table.h"
#include "core/numerics/line_fit.h"
#include "core/numerics/pending_ends.h"
#include "core/render/method_layout.h"

std::optional<STEPPROBE> ProbeMethodPage(const GRAPHDATA& data, int nPage, const PAGESOURCE& source, int32_t x,
                                         int32_t y)
{
    // Steps and values are both dereferenced further down, so their absence has to end the probe
    // here.
    if (!MethodOfPage(nPage) || !data.pSteps || !GraphPageValues(data, nPage))
        return std::nullopt;
    const int32_t count = PageStepCount(data, nPage);
    if (count <= 0)
        return std::nullopt;
    const METHODLAYOUT lay = LayoutMethodPage(data, nPage, PageRect(source));
    if (!lay.bXScale || x < lay.x0 || x > lay.xR || y < lay.y0 - lay.H || y > lay.y0)
        return std::nullopt;

    const std::vector<float>& steps = *data.pSteps;
    // Of equally near steps the first wins.
    int32_t nBest = 0;
    // -1 means no distance measured yet; 64 bits keep the difference of two device coordinates
    // from overflowing.
    int64_t best = -1;
    for (int32_t i = 0; i < count; ++i) {
        const int64_t d = std::llabs(static_cast<int64_t>(MethodX(lay, data, steps[i])) - x);
        if (best < 0 || d < best) {
            best = d;
            nBest = i;
        }
    }
    STEPPROBE probe;
    probe.nStep = nBest;
    probe.fFraction = steps[nBest];
    probe.dPixels = static_cast<double>(data.nFeret) * steps[nBest];
    probe.fValue = (*GraphPageValues(data, nPage))[nBest];
    probe.nClickStep = StepUnderClick(data, nPage, x, lay.x0, lay.nOffsetX, lay.fScaleX);
    return probe;
}
