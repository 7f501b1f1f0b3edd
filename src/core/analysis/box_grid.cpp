#include "core/analysis/box_grid.h"

#include <algorithm>
#include <cstring>

int32_t BoxSide(int32_t nFeret, float step)
{
    const double v = double(nFeret) * double(step);
    if (!(v >= 1.0))
        return 1;
    if (v > 1073741824.0)
        return 1073741824;
    return int32_t(v);
}

float BoxTally(uint64_t count)
{
    return count >= (uint64_t(1) << 24) ? 16777216.0f : float(count);
}

void CBoxGrid::Init(int32_t minX, int32_t minY, int32_t nWidth, int32_t nHeight, int32_t maxSide,
                    int32_t imageWidth, int32_t imageHeight)
{
    m_x0 = minX;
    m_y0 = minY;
    m_w = nWidth;
    m_h = nHeight;
    maxSide = std::max(maxSide, 1);
    // The last box starts at most nWidth past the origin and reaches b - 1
    // further; positions beyond the image never count.
    m_gw = int32_t(std::max<int64_t>(0, std::min<int64_t>(int64_t(imageWidth) - minX, int64_t(nWidth) + maxSide)));
    m_gh = int32_t(std::max<int64_t>(0, std::min<int64_t>(int64_t(imageHeight) - minY, int64_t(nHeight) + maxSide)));
    m_stride = size_t(m_gw) + 1;
    // Row 0 and column 0 are the table's zero border; the rest is written
    // row by row as the table is built.
    m_sat.reset(new uint32_t[m_stride * (size_t(m_gh) + 1)]);
    std::memset(m_sat.get(), 0, m_stride * sizeof(uint32_t));
}

void CBoxGrid::IntegrateRow(int32_t ry, const uint8_t* marks)
{
    uint32_t* row = &m_sat[size_t(ry + 1) * m_stride];
    const uint32_t* below = row - m_stride;
    row[0] = 0;
    uint32_t run = 0;
    for (int32_t x = 0; x < m_gw; ++x) {
        run += marks[x];
        row[x + 1] = below[x + 1] + run;
    }
}

uint64_t CBoxGrid::CountBoxes(int32_t b) const
{
    if (b < 1 || m_gw == 0 || m_gh == 0)
        return 0;
    const uint32_t* sat = m_sat.get();
    if (b == 1) {
        // Boxes of one pixel cover the bounding box exactly: its marked pixels.
        const size_t x1 = size_t(std::min(m_w + 1, m_gw)), y1 = size_t(std::min(m_h + 1, m_gh));
        return sat[y1 * m_stride + x1] - sat[x1] - sat[y1 * m_stride] + sat[0];
    }
    uint64_t count = 0;
    for (int64_t ya = 0; ya <= m_h && ya < m_gh; ya += b) {
        const int64_t yb = std::min<int64_t>(ya + b, m_gh);
        const uint32_t* r0 = &sat[size_t(ya) * m_stride];
        const uint32_t* r1 = &sat[size_t(yb) * m_stride];
        for (int64_t xa = 0; xa <= m_w && xa < m_gw; xa += b) {
            const int64_t xb = std::min<int64_t>(xa + b, m_gw);
            // Unsigned wrap-around cancels: the true sum is never negative.
            const uint32_t inBox = r1[xb] - r1[xa] - r0[xb] + r0[xa];
            count += inBox != 0;
        }
    }
    return count;
}
