// The box grid shared by box counting and the covering set: for a step,
// square boxes of side b anchored at the contour's bounding box origin, box
// origins advancing while they lie inside the bounding box. A box counts when
// it holds a marked pixel; a summed-area table over the grid area (the
// bounding box grown by the largest side, clipped to the image) answers
// each box at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// Box side for a step: nFeret x step in double, truncated, at least 1.
int32_t BoxSide(int32_t nFeret, float step);

// A box count as the single-precision tally of +1 per box makes it (which
// stops growing at 2^24).
float BoxTally(uint64_t count);

class CBoxGrid {
public:
    // Bounding box origin (absolute), its extents (max - min), the largest
    // box side that will be asked for and the image size.
    void Init(int32_t minX, int32_t minY, int32_t nWidth, int32_t nHeight, int32_t maxSide, int32_t imageWidth,
              int32_t imageHeight);
    // Columns and rows of the grid area, which starts at the origin.
    int32_t AreaWidth() const { return m_gw; }
    int32_t AreaHeight() const { return m_gh; }
    int32_t OriginX() const { return m_x0; }
    int32_t OriginY() const { return m_y0; }

    // Builds the table; marks(ry, row) sets row[rx] to 1 for every marked
    // pixel of area row ry and to 0 otherwise (AreaWidth() bytes).
    template <class Marks>
    void Build(Marks marks);

    // Number of boxes of side b (1 <= b <= maxSide) holding a marked pixel.
    uint64_t CountBoxes(int32_t b) const;

private:
    void IntegrateRow(int32_t ry, const uint8_t* row);

    int32_t m_x0 = 0, m_y0 = 0, m_w = 0, m_h = 0, m_gw = 0, m_gh = 0;
    size_t m_stride = 0;
    std::unique_ptr<uint32_t[]> m_sat;
};

template <class Marks>
void CBoxGrid::Build(Marks marks)
{
    std::unique_ptr<uint8_t[]> row(new uint8_t[size_t(m_gw) + 1]);
    for (int32_t ry = 0; ry < m_gh; ++ry) {
        marks(ry, row.get());
        IntegrateRow(ry, row.get());
    }
}
