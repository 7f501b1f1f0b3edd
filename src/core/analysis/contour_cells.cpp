#include "core/analysis/contour_cells.h"

#include <algorithm>
#include <cstdlib>

CContourCells::CContourCells(const CONTOURPOINT* p, size_t n, int32_t w, int32_t h) : m_p(p), m_n(n), m_w(w), m_h(h), m_runs(p, n)
{
    int64_t stride = 0;
    for (size_t j = 1; j < n; ++j)
        stride = std::max({stride, std::abs(int64_t(p[j].x) - p[j - 1].x), std::abs(int64_t(p[j].y) - p[j - 1].y)});
    m_stride = stride;
}

namespace {

// x / b for 0 <= x < 2^31 without a division instruction: the product with
// the reciprocal is off by at most one, and is put right.
struct Divider {
    int64_t b = 1;
    double inv = 1.0;
    Divider() = default;
    explicit Divider(int64_t d) : b(d), inv(1.0 / double(d)) {}
    int64_t operator()(int64_t x) const
    {
        int64_t q = int64_t(double(x) * inv);
        if (q * b > x)
            --q;
        else if ((q + 1) * b <= x)
            ++q;
        return q;
    }
};

size_t BitWords(int64_t cols, int64_t rows) { return size_t((cols * rows + 63) / 64); }

} // namespace

uint64_t CContourCells::CountEvery(int32_t b, uint64_t* seen) const
{
    const Divider div(b);
    const int64_t cols = int64_t(m_w) / b + 1;
    uint64_t count = 0;
    for (size_t j = 0; j < m_n; ++j) {
        const int64_t x = m_p[j].x, y = m_p[j].y;
        if (x < 0 || y < 0 || x > m_w || y > m_h)
            continue;
        const uint64_t cell = uint64_t(div(y) * cols + div(x));
        const uint64_t bit = uint64_t(1) << (cell & 63);
        count += (seen[cell >> 6] & bit) == 0;
        seen[cell >> 6] |= bit;
    }
    return count;
}

void CContourCells::CountBoxes(const int32_t* sides, size_t count, uint64_t* out, std::vector<uint64_t>* scratch) const
{
    for (size_t k0 = 0; k0 < count;) {
        // Up to kLanes sides at a time, each with its own bit plane.
        struct Lane {
            Divider div;
            int64_t b = 1, cols = 1;
            size_t j = 0, base = 0;
            uint64_t count = 0;
        } lanes[kLanes];
        size_t nLanes = 0, words = 0;
        const bool skip = sides[k0] >= kSkipFrom && m_stride > 0;
        for (; k0 + nLanes < count && nLanes < (skip ? kLanes : 1); ++nLanes) {
            const int32_t b = std::max(sides[k0 + nLanes], 1);
            Lane& l = lanes[nLanes];
            l.div = Divider(b);
            l.b = b;
            l.cols = int64_t(std::max(m_w, 0)) / b + 1;
            l.base = words;
            words += BitWords(l.cols, int64_t(std::max(m_h, 0)) / b + 1);
        }
        if (scratch->size() < words)
            scratch->resize(words);
        uint64_t* seen = scratch->data();
        std::fill_n(seen, words, 0);
        if (m_w < 0 || m_h < 0) {
            // No box origin at all.
        } else if (!skip) {
            lanes[0].count = CountEvery(int32_t(lanes[0].b), seen);
        } else {
            for (size_t active = nLanes; active > 0;) {
                active = 0;
                for (size_t k = 0; k < nLanes; ++k) {
                    Lane& l = lanes[k];
                    if (l.j >= m_n)
                        continue;
                    ++active;
                    const int64_t x = m_p[l.j].x, y = m_p[l.j].y;
                    if (x < 0 || y < 0 || x > m_w || y > m_h) {
                        ++l.j;
                        continue;
                    }
                    const int64_t cx = l.div(x), cy = l.div(y);
                    const uint64_t cell = l.base * 64 + uint64_t(cy * l.cols + cx);
                    const uint64_t bit = uint64_t(1) << (cell & 63);
                    l.count += (seen[cell >> 6] & bit) == 0;
                    seen[cell >> 6] |= bit;
                    // Every point up to `margin` away in x and y lies in the same box.
                    const int64_t x0 = cx * l.b, y0 = cy * l.b;
                    const int64_t margin = std::min({x - x0, x0 + l.b - 1 - x, y - y0, y0 + l.b - 1 - y});
                    l.j += size_t(m_stride == 1 ? margin : margin / m_stride) + 1;
                    if (l.j < m_n)
                        l.j = m_runs.PassInside(l.j, int32_t(x0), int32_t(y0), int32_t(x0 + l.b - 1), int32_t(y0 + l.b - 1));
                }
            }
        }
        for (size_t k = 0; k < nLanes; ++k)
            out[k0 + k] = m_w < 0 || m_h < 0 || m_n == 0 ? 0 : lanes[k].count;
        k0 += nLanes;
    }
}
