// Box counting straight from the contour points: a box of the grid holds a
// contour pixel iff a contour point falls in it, so the count for a side is
// the number of distinct boxes the points fall in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/graph/graph_data.h"

class CContourCells {
public:
    // Points relative to the grid origin; the grid's box origins run over
    // 0 ... nWidth and 0 ... nHeight. Points outside that area hold no box.
    CContourCells(const CONTOURPOINT* points, size_t n, int32_t nWidth, int32_t nHeight);

    // Distinct boxes of side b (>= 1) that the points fall in; `scratch` is
    // working memory of the calling thread, one bit per box.
    uint64_t CountBoxes(int32_t b, std::vector<uint64_t>* scratch) const;

private:
    const CONTOURPOINT* m_p;
    size_t m_n;
    int32_t m_w, m_h;
    // The farthest consecutive points lie apart in x or y: the points after
    // one stay within its box for as many steps as its margin to the box
    // edge divided by this.
    int64_t m_stride = 1;
};
