#include "core/analysis/contour_cells.h"

#include <algorithm>
#include <cstdlib>

CContourCells::CContourCells(const CONTOURPOINT* p, size_t n, int32_t w, int32_t h) : m_p(p), m_n(n), m_w(w), m_h(h)
{
    int64_t stride = 0;
    for (size_t j = 1; j < n; ++j)
        stride = std::max({stride, std::abs(int64_t(p[j].x) - p[j - 1].x), std::abs(int64_t(p[j].y) - p[j - 1].y)});
    m_stride = stride;
}

uint64_t CContourCells::CountBoxes(int32_t b, std::vector<uint64_t>* scratch) const
{
    if (b < 1 || m_w < 0 || m_h < 0 || m_n == 0)
        return 0;
    const int64_t cols = int64_t(m_w) / b + 1, rows = int64_t(m_h) / b + 1;
    const size_t words = size_t((cols * rows + 63) / 64);
    if (scratch->size() < words)
        scratch->resize(words);
    uint64_t* seen = scratch->data();
    std::fill_n(seen, words, 0);
    uint64_t count = 0;
    for (size_t j = 0; j < m_n;) {
        const int64_t x = m_p[j].x, y = m_p[j].y;
        if (x < 0 || y < 0 || x > m_w || y > m_h) {
            ++j;
            continue;
        }
        const int64_t cx = x / b, cy = y / b;
        const uint64_t cell = uint64_t(cy * cols + cx);
        const uint64_t bit = uint64_t(1) << (cell & 63);
        count += (seen[cell >> 6] & bit) == 0;
        seen[cell >> 6] |= bit;
        // Every point up to `margin` away in x and y lies in the same box.
        const int64_t margin = std::min({x - cx * b, cx * b + b - 1 - x, y - cy * b, cy * b + b - 1 - y});
        if (m_stride == 0)
            break; // every point is this one
        j += size_t(margin / m_stride) + 1;
    }
    return count;
}
