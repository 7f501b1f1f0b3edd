#include "core/analysis/feret_diameter.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/analysis/point_distance.h"

namespace {

struct Span {
    const CONTOURPOINT* p;
    size_t n;
    const CONTOURPOINT* begin() const { return p; }
    const CONTOURPOINT* end() const { return p + n; }
};

int64_t Cross(const CONTOURPOINT& o, const CONTOURPOINT& a, const CONTOURPOINT& b)
{
    return (int64_t(a.x) - o.x) * (int64_t(b.y) - o.y) - (int64_t(a.y) - o.y) * (int64_t(b.x) - o.x);
}

} // namespace

std::vector<CONTOURPOINT> ConvexHullVertices(const CONTOURPOINT* points, size_t n)
{
    if (n == 0)
        return {};
    // Only the lowest and highest point of each column can be a vertex, and
    // collecting them column by column gives the (x, y) order the monotone
    // chain needs without sorting.
    int32_t xmin = INT32_MAX, xmax = INT32_MIN;
    for (const CONTOURPOINT& p : Span{points, n}) {
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
    }
    const size_t cols = size_t(int64_t(xmax) - xmin + 1);
    std::vector<int32_t> lo(cols, INT32_MAX), hi(cols, INT32_MIN);
    for (const CONTOURPOINT& p : Span{points, n}) {
        const size_t c = size_t(int64_t(p.x) - xmin);
        lo[c] = std::min(lo[c], p.y);
        hi[c] = std::max(hi[c], p.y);
    }
    std::vector<CONTOURPOINT> cand;
    cand.reserve(2 * cols);
    for (size_t c = 0; c < cols; ++c) {
        if (lo[c] > hi[c])
            continue;
        const int32_t x = int32_t(int64_t(xmin) + int64_t(c));
        cand.push_back({x, lo[c]});
        if (hi[c] != lo[c])
            cand.push_back({x, hi[c]});
    }
    if (cand.size() < 3)
        return cand;
    // Andrew's monotone chain.
    std::vector<CONTOURPOINT> hull(2 * cand.size());
    size_t k = 0;
    for (size_t i = 0; i < cand.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], cand[i]) <= 0)
            --k;
        hull[k++] = cand[i];
    }
    for (size_t i = cand.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], cand[i - 1]) <= 0)
            --k;
        hull[k++] = cand[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

int64_t FeretSquaredDistance(const CONTOURPOINT* points, size_t n, const CFeretCentre& centre)
{
    const std::vector<CONTOURPOINT> hull = ConvexHullVertices(points, n);
    if (hull.empty())
        return 0;
    // The farthest point from any point is a hull vertex. The largest hull
    // pair answers at once when one of its ends passes.
    int64_t diam = 0;
    for (size_t i = 0; i < hull.size(); ++i)
        for (size_t j = i + 1; j < hull.size(); ++j)
            diam = std::max(diam, Dist2(hull[i], hull[j]));
    for (size_t i = 0; i < hull.size(); ++i)
        for (size_t j = i; j < hull.size(); ++j)
            if (Dist2(hull[i], hull[j]) == diam && (centre.Passes(hull[i]) || centre.Passes(hull[j])))
                return diam;

    // Otherwise each passing point against the hull, skipping points that
    // cannot beat the best so far: |q - h| <= |q - c| + R for every vertex h.
    double cxs = 0, cys = 0;
    for (const CONTOURPOINT& h : hull) {
        cxs += h.x;
        cys += h.y;
    }
    const double gx = cxs / double(hull.size()), gy = cys / double(hull.size());
    double R = 0;
    for (const CONTOURPOINT& h : hull)
        R = std::max(R, std::hypot(h.x - gx, h.y - gy));
    int64_t best = 0;
    for (const CONTOURPOINT& q : Span{points, n}) {
        if (!centre.Passes(q))
            continue;
        const double bound = std::hypot(q.x - gx, q.y - gy) + R;
        if (bound * bound < double(best) - 0.5)
            continue;
        for (const CONTOURPOINT& h : hull)
            best = std::max(best, Dist2(q, h));
        if (best == diam)
            break;
    }
    return best;
}
