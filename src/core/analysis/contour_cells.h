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
    CContourCells(const CContourCells&) = delete;
    CContourCells& operator=(const CContourCells&) = delete;

    // out[k] = the distinct boxes of side sides[k] (>= 1) that the points
    // fall in, for k < count; `scratch` is working memory of the calling
    // thread, one bit per box.
    void CountBoxes(const int32_t* sides, size_t count, uint64_t* out, std::vector<uint64_t>* scratch) const;

    // Below this side nearly every point starts a box of its own, and the
    // points are simply taken one by one.
    static constexpr int32_t kSkipFrom = 16;

private:
    // One side, every point.
    uint64_t CountEvery(int32_t b, uint64_t* seen) const;

    const CONTOURPOINT* m_p;
    size_t m_n;
    int32_t m_w, m_h;
    // The farthest consecutive points lie apart in x or y: the points after
    // one stay within its box for as many steps as its margin to the box
    // edge divided by this.
    int64_t m_stride = 1;
    // Bounding boxes of aligned runs of 8 and of 64 points, to pass whole
    // runs inside a box.
    struct Box {
        int32_t x0, y0, x1, y1;
    };
    std::vector<Box> m_runs8, m_runs64;
};
