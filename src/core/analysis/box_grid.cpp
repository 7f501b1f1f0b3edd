/*
 * Turns relative steps into whole-pixel box sides, merges neighbouring steps of equal side and
 * spreads grid origins over a box. BoxSizes takes its sides from BoxSide, so they lie between 1
 * and 2^30 and can be divided by.
 */
#include "core/analysis/box_grid.h"

#include <algorithm>
#include <cmath>

int32_t BoxSide(int32_t nFeret, float step)
{
    const double v = double(nFeret) * double(step);
    // Written negated so that NaN gives 1 too instead of reaching the cast.
    if (!(v >= 1.0))
        return 1;
    if (v > 1073741824.0)
        return 1073741824;
    return int32_t(v);
}

float BoxTally(uint64_t count)
{
    return count >= (uint64_t(1) << 24) ? 16777216.0f : float(count);
}

std::vector<GridShift> GridShifts(int32_t b, int32_t count)
{
    std::vector<GridShift> shifts{{0, 0}};
    const double golden = (std::sqrt(5.0) - 1) / 2;
    for (int32_t g = 1; g < count; ++g) {
        double frac = double(g) * golden;
        frac -= std::floor(frac);
        // For b = 10 and count = 4 the shifts are (0,0), (2,6), (5,2) and (7,8).
        const GridShift s{int32_t(int64_t(g) * b / count), int32_t(frac * b)};
        if (std::none_of(shifts.begin(), shifts.end(), [&](const GridShift& t) { return t.dx == s.dx && t.dy == s.dy; }))
            shifts.push_back(s);
    }
    return shifts;
}

BoxSizes::BoxSizes(int32_t nFeret, const float* steps, int32_t nSteps)
{
    sides.reserve(size_t(std::max(nSteps, 0)));
    firstStep.reserve(size_t(std::max(nSteps, 0)) + 1);
    for (int32_t s = 0; s < nSteps; ++s) {
        const int32_t b = BoxSide(nFeret, steps[s]);
        // Equal sides are merged only where they are neighbours, so that a
        // step list that does not grow is still counted exactly.
        if (sides.empty() || sides.back() != b) {
            sides.push_back(b);
            firstStep.push_back(s);
        }
        largest = std::max(largest, b);
    }
    firstStep.push_back(nSteps);
}

int64_t BoxSizes::Reach(int32_t extent) const
{
    int64_t reach = 0;
    // The largest side need not reach furthest: over an extent of 10, side 5 reaches 15 but side 6
    // only 12.
    for (int32_t b : sides)
        reach = std::max(reach, (int64_t(std::max(extent, 0)) / b + 1) * b);
    return reach;
}
