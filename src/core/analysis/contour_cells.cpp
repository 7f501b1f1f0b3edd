/*
 * Counts, for each box side, the distinct grid boxes the contour points fall in, marking one bit
 * per box. The constructor measures the longest stride between consecutive points and bounds
 * aligned runs of 8 and 64 points. CountBoxes uses both to jump over points that cannot leave the
 * box just marked, while leading small sides go through CountEvery. The points are held by
 * pointer, so they must outlive the object.
 */
#include "core/analysis/contour_cells.h"

#include <algorithm>
#include <cstdlib>

CContourCells::CContourCells(const CONTOURPOINT* p, size_t n, int32_t w, int32_t h) : m_p(p), m_n(n), m_w(w), m_h(h)
{
    int64_t stride = 0;
    // The step from the last point back to the first is left out, as no walk wraps round. The
    // stride stays 0 when all points coincide or there is only one.
    for (size_t j = 1; j < n; ++j)
        stride = std::max({stride, std::abs(int64_t(p[j].x) - p[j - 1].x), std::abs(int64_t(p[j].y) - p[j - 1].y)});
    m_stride = stride;
    auto grow = [](Box& b, const Box& o) {
        b.x0 = std::min(b.x0, o.x0);
        b.y0 = std::min(b.y0, o.y0);
        b.x1 = std::max(b.x1, o.x1);
        b.y1 = std::max(b.y1, o.y1);
    };
    // Each box starts inside out, so the first point grown into it sets all four bounds.
    m_runs8.assign((n + 7) / 8, Box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN});
    for (size_t j = 0; j < n; ++j)
        grow(m_runs8[j / 8], Box{p[j].x, p[j].y, p[j].x, p[j].y});
    m_runs64.assign((n + 63) / 64, Box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN});
    for (size_t r = 0; r < m_runs8.size(); ++r)
        grow(m_runs64[r / 8], m_runs8[r]);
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
    // Coordinates run up to and including m_w, hence the extra column: with m_w = 10 and b = 5, x
    // = 10 falls in column 2 of 0 to 2.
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
    if (m_w < 0 || m_h < 0 || m_n == 0) {
        std::fill_n(out, count, 0);
        return;
    }
    // The small sides one by one, every point.
    size_t k0 = 0;
    // A stride of 0 is handled here whatever the side, because the walk below divides by it.
    for (; k0 < count && (sides[k0] < kSkipFrom || m_stride == 0); ++k0) {
        const int32_t b = std::max(sides[k0], 1);
        const size_t words = BitWords(int64_t(m_w) / b + 1, int64_t(m_h) / b + 1);
        if (scratch->size() < words)
            scratch->resize(words);
        // The scratch memory keeps the marks of earlier sides and calls, so the words in use are
        // cleared each time.
        std::fill_n(scratch->data(), words, 0);
        out[k0] = CountEvery(b, scratch->data());
    }
    if (k0 == count)
        return;
    // The larger ones walk the contour together, a block of points at a
    // time, so that the block, its runs and every side's bit plane (small
    // for these sides) are read from the cache.
    struct Walk {
        Divider div;
        int64_t b, cols;
        size_t j, base;
        uint64_t count;
    };
    std::vector<Walk> walks;
    walks.reserve(count - k0);
    size_t words = 0;
    for (size_t k = k0; k < count; ++k) {
        const int64_t b = std::max(sides[k], 1);
        const int64_t cols = int64_t(m_w) / b + 1;
        // Each side's bit plane starts on a whole word of the shared scratch; base is that start
        // counted in bits.
        walks.push_back({Divider(b), b, cols, 0, words * 64, 0});
        words += BitWords(cols, int64_t(m_h) / b + 1);
    }
    if (scratch->size() < words)
        scratch->resize(words);
    uint64_t* seen = scratch->data();
    std::fill_n(seen, words, 0);
    auto inside = [](const Box& r, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        return r.x0 >= x0 && r.x1 <= x1 && r.y0 >= y0 && r.y1 <= y1;
    };
    constexpr size_t kBlock = 4096; // points per block: 32 KB
    for (size_t end = std::min(m_n, kBlock);; end = std::min(m_n, end + kBlock)) {
        for (Walk& l : walks) {
            size_t j = l.j;
            while (j < end) {
                const int64_t x = m_p[j].x, y = m_p[j].y;
                // A point outside the area has no box to skip within, so the walk moves on by just
                // one.
                if (x < 0 || y < 0 || x > m_w || y > m_h) {
                    ++j;
                    continue;
                }
                const int64_t cx = l.div(x), cy = l.div(y);
                const uint64_t cell = l.base + uint64_t(cy * l.cols + cx);
                const uint64_t bit = uint64_t(1) << (cell & 63);
                l.count += (seen[cell >> 6] & bit) == 0;
                seen[cell >> 6] |= bit;
                // Every point up to `margin` away in x and y lies in the same box.
                const int64_t x0 = cx * l.b, y0 = cy * l.b;
                const int64_t margin = std::min(std::min(x - x0, x0 + l.b - 1 - x), std::min(y - y0, y0 + l.b - 1 - y));
                // With b = 16 and a point at (20, 24), the box starts at (16, 16) and the margin
                // is 4. At stride 1 the next 4 points stay inside, so j moves on by 5; at stride 2
                // it moves by 3.
                j += size_t(m_stride == 1 ? margin : margin / m_stride) + 1;
                // Then whole runs of 8 or 64 points inside the box.
                const int32_t bx0 = int32_t(x0), by0 = int32_t(y0), bx1 = int32_t(x0 + l.b - 1), by1 = int32_t(y0 + l.b - 1);
                // A run's bounds also cover its points before j, which can only make the test
                // stricter. From j = 70 a fitting run of 8 leads to 72, a fitting run of 64 to
                // 128.
                while (j < m_n && inside(m_runs8[j >> 3], bx0, by0, bx1, by1))
                    j = inside(m_runs64[j >> 6], bx0, by0, bx1, by1) ? ((j >> 6) + 1) << 6 : ((j >> 3) + 1) << 3;
            }
            // May lie beyond this block's end, or even past the last point; later blocks then pass
            // this side over until they reach it.
            l.j = j;
        }
        if (end == m_n)
            break;
    }
    for (size_t k = k0; k < count; ++k)
        out[k] = walks[k - k0].count;
}
