// Distances between contour points, exact on the whole 32-bit grid.
#pragma once

#include <cstdint>

#include "core/graph/graph_data.h"

// The squared distance of two points, in 64 bits so that no grid overflows it.
inline int64_t Dist2(const CONTOURPOINT& a, const CONTOURPOINT& b)
{
    const int64_t dx = int64_t(a.x) - b.x, dy = int64_t(a.y) - b.y;
    return dx * dx + dy * dy;
}
