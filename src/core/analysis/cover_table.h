// Which boxes of the grid hold a marked pixel, answered from a summed-area
// table: the count of marked pixels in a box is non-zero iff the box holds
// one. The table covers only the rectangle where marked pixels can lie
// within the grid area, and keeps its sums modulo 2^16: a rectangle of fewer
// than 2^16 pixels is then still counted exactly, and larger boxes are asked
// strip by strip. Half the memory of 32-bit sums, and half the traffic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/platform/large_buffer.h"

class CCoverTable {
public:
    // The table covers columns x0 ... x0 + w - 1 and rows y0 ... y0 + h - 1
    // (absolute); nothing outside it is marked. Empty when w or h is not
    // positive.
    void Init(int32_t x0, int32_t y0, int32_t w, int32_t h);
    // Marks the pixels holding `value`; row y of the image at bits + y * rowBytes.
    void BuildFromPixels(const uint8_t* bits, size_t rowBytes, uint8_t value, int nThreads);

    // Marked pixels in columns xa ... xb - 1, rows ya ... yb - 1 (absolute).
    uint64_t CountIn(int64_t xa, int64_t ya, int64_t xb, int64_t yb) const;
    // Boxes of side b with origins gx0 + i b <= gx0 + gw, gy0 + j b <= gy0 + gh
    // (i, j >= 0) holding a marked pixel.
    uint64_t CountBoxes(int32_t gx0, int32_t gy0, int32_t gw, int32_t gh, int32_t b) const;

private:
    // The sum modulo 2^16 over table columns xa ... xb - 1, rows ya ... yb - 1.
    uint16_t Sum(size_t xa, size_t ya, size_t xb, size_t yb) const
    {
        const uint16_t* r0 = m_sat + ya * m_stride;
        const uint16_t* r1 = m_sat + yb * m_stride;
        return uint16_t(r1[xb] - r1[xa] - r0[xb] + r0[xa]);
    }
    // Whether the table rectangle holds a marked pixel, asked in pieces of
    // fewer than 2^16 pixels.
    bool AnyIn(size_t xa, size_t ya, size_t xb, size_t yb) const;
    // Table-relative corners of boxes of side b from origin g over `count`
    // boxes, clipped to 0 ... limit.
    static void Corners(int64_t g, int64_t b, int64_t count, int64_t limit, std::vector<size_t>* out);

    int32_t m_x0 = 0, m_y0 = 0, m_w = 0, m_h = 0;
    size_t m_stride = 0;
    CLargeBuffer m_buffer;
    uint16_t* m_sat = nullptr;
};
