// The Feret diameter's search: the largest distance between a contour point
// that lies at least r = max(nWidth / 2, nHeight / 2) (integer halves) from
// the bounding box centre and any contour point. Found through the convex
// hull instead of the quadratic search; the answer is the same.
#pragma once

#include <cstdint>
#include <vector>

#include "core/graph/graph_data.h"

struct CFeretCentre {
    int64_t cx, cy, r2;
    explicit CFeretCentre(int32_t nWidth, int32_t nHeight)
        : cx(nWidth / 2), cy(nHeight / 2), r2(0)
    {
        const int64_t r = cx > cy ? cx : cy;
        r2 = r * r;
    }
    // The truncated distance from the centre is r or more exactly when the
    // squared distance is r² or more.
    bool Passes(const CONTOURPOINT& p) const
    {
        const int64_t dx = p.x - cx, dy = p.y - cy;
        return dx * dx + dy * dy >= r2;
    }
};

// Largest squared distance between a passing point and any point of the
// list; 0 when no point passes.
int64_t FeretSquaredDistance(const CONTOURPOINT* points, size_t n, const CFeretCentre& centre);

// The convex hull's vertices (anticlockwise, no collinear ones) of the
// points; a single point for identical points, empty for none.
std::vector<CONTOURPOINT> ConvexHullVertices(const CONTOURPOINT* points, size_t n);
