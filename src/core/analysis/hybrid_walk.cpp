#include "analysis/hybrid_walk.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// The exact comparison of the walk: chord / nFeret against the step.
bool Reaches(int64_t d2, double F, double step) { return std::sqrt(double(d2)) / F >= step; }

int64_t Dist2(const CONTOURPOINT& a, const CONTOURPOINT& b)
{
    const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    return dx * dx + dy * dy;
}

} // namespace

int64_t ReachingSquaredDistance(int32_t nFeret, float step)
{
    const double F = nFeret, s = step;
    if (Reaches(0, F, s))
        return 0;
    const double guess = std::ceil((s * F) * (s * F));
    if (!(guess < 4.0e18)) // NaN, or no chord on a 32-bit grid can reach it
        return INT64_MAX;
    int64_t t = std::max<int64_t>(1, int64_t(guess));
    while (t > 1 && Reaches(t - 1, F, s))
        --t;
    while (!Reaches(t, F, s))
        ++t;
    return t;
}

CContourBoxes::CContourBoxes(const CONTOURPOINT* points, size_t n) : m_p(points), m_n(n)
{
    std::vector<Box> below;
    for (size_t run = size_t(1) << kShift; run / (size_t(1) << kShift) < n; run <<= kShift) {
        std::vector<Box> level((n + run - 1) / run);
        for (size_t b = 0; b < level.size(); ++b) {
            Box box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
            const size_t sub = run >> kShift;
            for (size_t k = b * run; k < std::min(n, (b + 1) * run);) {
                if (m_levels.empty()) {
                    box.x0 = std::min(box.x0, points[k].x);
                    box.y0 = std::min(box.y0, points[k].y);
                    box.x1 = std::max(box.x1, points[k].x);
                    box.y1 = std::max(box.y1, points[k].y);
                    ++k;
                } else {
                    const Box& s = below[k / sub];
                    box.x0 = std::min(box.x0, s.x0);
                    box.y0 = std::min(box.y0, s.y0);
                    box.x1 = std::max(box.x1, s.x1);
                    box.y1 = std::max(box.y1, s.y1);
                    k += sub;
                }
            }
            level[b] = box;
        }
        m_levels.push_back(level);
        below = std::move(level);
    }
}

size_t CContourBoxes::FirstReaching(const CONTOURPOINT& a, size_t j, int64_t d2min) const
{
    while (j < m_n) {
        // Pass over the longest aligned run starting at j whose farthest
        // corner from the anchor is still short of the step.
        bool passed = false;
        for (size_t L = m_levels.size(); L-- > 0;) {
            const size_t run = size_t(1) << (kShift * (L + 1));
            if (j % run)
                continue;
            const Box& b = m_levels[L][j / run];
            const int64_t dx = std::max(std::abs(int64_t(a.x) - b.x0), std::abs(int64_t(a.x) - b.x1));
            const int64_t dy = std::max(std::abs(int64_t(a.y) - b.y0), std::abs(int64_t(a.y) - b.y1));
            if (dx * dx + dy * dy < d2min) {
                j += run;
                passed = true;
                break;
            }
        }
        if (passed)
            continue;
        if (Dist2(a, m_p[j]) >= d2min)
            return j;
        ++j;
    }
    return m_n;
}

float HybridLength(const CONTOURPOINT* p, size_t n, const CContourBoxes& boxes, int32_t nFeret, float step)
{
    if (n == 0)
        return 0;
    const double F = nFeret;
    float len = 0;
    CONTOURPOINT anchor = p[0];
    if (nFeret > 0) {
        const int64_t d2min = ReachingSquaredDistance(nFeret, step);
        for (size_t j = boxes.FirstReaching(anchor, 1, d2min); j < n; j = boxes.FirstReaching(anchor, j + 1, d2min)) {
            len = float(double(len) + std::sqrt(double(Dist2(anchor, p[j]))) / F);
            anchor = p[j];
        }
    } else {
        // No diameter to divide by: every point is tested as it stands.
        for (size_t j = 1; j < n; ++j) {
            const double dist = std::sqrt(double(Dist2(anchor, p[j]))) / F;
            if (dist >= double(step)) {
                len = float(double(len) + dist);
                anchor = p[j];
            }
        }
    }
    return float(double(len) + std::sqrt(double(Dist2(anchor, p[0]))) / F);
}
