#include "core/analysis/hybrid_walk.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "core/analysis/point_distance.h"

namespace {

// The exact comparison of the walk: chord / nFeret against the step.
bool Reaches(int64_t d2, double F, double step) { return std::sqrt(double(d2)) / F >= step; }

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
    for (size_t run = size_t(1) << kShift; run / (size_t(1) << kShift) < n; run <<= kShift) {
        std::vector<Box> level((n + run - 1) / run);
        const std::vector<Box>* below = m_levels.empty() ? nullptr : &m_levels.back();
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
                    const Box& s = (*below)[k / sub];
                    box.x0 = std::min(box.x0, s.x0);
                    box.y0 = std::min(box.y0, s.y0);
                    box.x1 = std::max(box.x1, s.x1);
                    box.y1 = std::max(box.y1, s.y1);
                    k += sub;
                }
            }
            level[b] = box;
        }
        m_levels.push_back(std::move(level));
    }
}

size_t CContourBoxes::FirstReaching(const CONTOURPOINT& a, size_t j, int64_t d2min, size_t limit) const
{
    // Farthest corner of a box from the anchor, squared.
    auto far2 = [&a](const Box& b) {
        const int64_t dx = std::max(std::abs(int64_t(a.x) - b.x0), std::abs(int64_t(a.x) - b.x1));
        const int64_t dy = std::max(std::abs(int64_t(a.y) - b.y0), std::abs(int64_t(a.y) - b.y1));
        return dx * dx + dy * dy;
    };
    // For the shortest steps nearly every point reaches: test them as they come.
    const bool useBoxes = d2min > 8 && !m_levels.empty();
    while (j < limit) {
        if (useBoxes && far2(m_levels[0][j >> kShift]) < d2min) {
            // The run holding j falls short, and so do the points before it
            // in its run; the runs holding it at higher levels are larger,
            // so climb while they fall short too, then pass to the end of
            // the largest.
            size_t L = 0;
            while (L + 1 < m_levels.size() && far2(m_levels[L + 1][j >> (kShift * (L + 2))]) < d2min)
                ++L;
            j = ((j >> (kShift * (L + 1))) + 1) << (kShift * (L + 1));
            continue;
        }
        if (Dist2(a, m_p[j]) >= d2min)
            return j;
        ++j;
    }
    return j;
}

std::vector<float> HybridLengths(const CONTOURPOINT* p, size_t n, const CContourBoxes& boxes, int32_t nFeret,
                                 const float* steps, size_t nSteps)
{
    std::vector<float> out(nSteps, 0.0f);
    if (n == 0 || nFeret <= 0)
        return out;
    const double F = nFeret;
    struct Walk {
        CONTOURPOINT anchor;
        size_t next;
        int64_t d2min;
        float len;
    };
    std::vector<Walk> walks(nSteps);
    for (size_t s = 0; s < nSteps; ++s)
        walks[s] = {p[0], 1, ReachingSquaredDistance(nFeret, steps[s]), 0.0f};
    constexpr size_t kBlock = 8192; // points per block: 64 KB
    for (size_t end = std::min(n, kBlock);; end = std::min(n, end + kBlock)) {
        for (Walk& w : walks) {
            while (w.next < end) {
                const size_t j = boxes.FirstReaching(w.anchor, w.next, w.d2min, end);
                if (j >= end) {
                    w.next = j;
                    break;
                }
                w.len = float(double(w.len) + std::sqrt(double(Dist2(w.anchor, p[j]))) / F);
                w.anchor = p[j];
                w.next = j + 1;
            }
        }
        if (end == n)
            break;
    }
    for (size_t s = 0; s < nSteps; ++s)
        out[s] = float(double(walks[s].len) + std::sqrt(double(Dist2(walks[s].anchor, p[0]))) / F);
    return out;
}
