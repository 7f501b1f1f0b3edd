#include "analysis/hybrid_walk.h"

#include <algorithm>
#include <cmath>

double LargestLeap(const CONTOURPOINT* points, size_t n)
{
    int64_t best = 0;
    for (size_t j = 1; j < n; ++j) {
        const int64_t dx = int64_t(points[j].x) - points[j - 1].x, dy = int64_t(points[j].y) - points[j - 1].y;
        best = std::max(best, dx * dx + dy * dy);
    }
    return std::sqrt(double(best));
}

float HybridLength(const CONTOURPOINT* p, size_t n, int32_t nFeret, float step, double leap)
{
    if (n == 0)
        return 0;
    const double F = nFeret;
    const double s = step;
    const double stepPixels = s * F;
    float len = 0;
    CONTOURPOINT anchor = p[0];
    size_t j = 1;
    while (j < n) {
        const double dx = double(p[j].x) - double(anchor.x), dy = double(p[j].y) - double(anchor.y);
        const double pixels = std::sqrt(dx * dx + dy * dy);
        const double dist = pixels / F;
        if (dist >= s) {
            len = float(double(len) + dist);
            anchor = p[j];
            ++j;
            continue;
        }
        // Point j + k lies at most pixels + k * leap from the anchor. Skip
        // the points that stay a whole leap short of the step; the one
        // after them is tested exactly.
        const double gap = stepPixels - pixels;
        size_t skip = 0;
        if (leap <= 0) {
            skip = n; // every point equals the anchor
        } else {
            const double k = std::floor(gap / leap) - 1;
            if (k >= 1)
                skip = k >= double(n) ? n : size_t(k);
        }
        j += 1 + skip;
    }
    const double dx = double(p[0].x) - double(anchor.x), dy = double(p[0].y) - double(anchor.y);
    return float(double(len) + std::sqrt(dx * dx + dy * dy) / F);
}
