// The box grid shared by box counting and the covering set: for a step,
// square boxes of side b anchored at the contour's bounding box origin, box
// origins advancing while they lie inside the bounding box. A box counts when
// it holds a marked pixel; a summed-area table over the grid area (the
// bounding box grown by the largest side, clipped to the image) answers
// each box at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Box side for a step: nFeret x step in double, truncated, at least 1.
int32_t BoxSide(int32_t nFeret, float step);

// A box count as the single-precision tally of +1 per box makes it (which
// stops growing at 2^24).
float BoxTally(uint64_t count);

class CBoxGrid {
public:
    // Bounding box origin (absolute), its extents (max - min), the largest
    // box side that will be asked for and the image size. Allocates the
    // table, every pixel unmarked.
    void Init(int32_t minX, int32_t minY, int32_t nWidth, int32_t nHeight, int32_t maxSide, int32_t imageWidth,
              int32_t imageHeight);
    // Columns and rows of the grid area (relative to the origin).
    int32_t AreaWidth() const { return m_gw; }
    int32_t AreaHeight() const { return m_gh; }
    int32_t OriginX() const { return m_x0; }
    int32_t OriginY() const { return m_y0; }
    // Marks pixel (x, y) of the area, relative to the origin; ignored outside.
    void Mark(int32_t rx, int32_t ry)
    {
        if (rx >= 0 && rx < m_gw && ry >= 0 && ry < m_gh)
            m_sat[size_t(ry + 1) * m_stride + size_t(rx + 1)] = 1;
    }
    // Turns the marks into the summed-area table; call once, after marking.
    void Integrate();
    // Number of boxes of side b (1 <= b <= maxSide) holding a marked pixel.
    uint64_t CountBoxes(int32_t b) const;

private:
    int32_t m_x0 = 0, m_y0 = 0, m_w = 0, m_h = 0, m_gw = 0, m_gh = 0;
    size_t m_stride = 0;
    std::vector<uint32_t> m_sat;
};
