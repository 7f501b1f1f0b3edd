/*
 * Builds a summed-area table over a rectangle of the image and answers box counts with a few
 * lookups each. Init must come first, since it sets the rectangle and the buffer that the build
 * fills and the queries read. The build makes two passes over vertical bands, the first finding
 * what each row holds left of each band. CountIn and CountBoxes then shift absolute coordinates
 * into the table and clip them, and split areas too large for a 16-bit sum into pieces.
 */
#include "core/analysis/cover_table.h"

#include <algorithm>

#include "core/analysis/parallel_tasks.h"

namespace {
constexpr size_t kExact = 65535; // pixels a 16-bit sum counts exactly
} // namespace

void CCoverTable::Init(int32_t x0, int32_t y0, int32_t w, int32_t h)
{
    m_x0 = x0;
    m_y0 = y0;
    m_w = std::max(w, 0);
    m_h = std::max(h, 0);
    if (m_w == 0 || m_h == 0)
        m_w = m_h = 0;
    // Row 0 and column 0 are the zero border; the buffer starts zeroed.
    m_stride = size_t(m_w) + 1;
    m_buffer.Allocate(m_stride * (size_t(m_h) + 1) * sizeof(uint16_t));
    m_sat = m_buffer.As<uint16_t>();
}

namespace {

// Column bands for the threads of a build: every row is split the same way,
// at multiples of 32 entries (64 bytes), so that no two threads write one
// cache line.
std::vector<size_t> Bands(size_t w, int nThreads)
{
    // At most one band per 256 columns or part of them, so narrow tables use fewer threads. With w
    // = 1000 and 8 threads there are 4 bands, with edges 0, 256, 512, 768, 1000.
    const size_t n = std::max<size_t>(1, std::min<size_t>(size_t(std::max(nThreads, 1)), w / 256 + 1));
    std::vector<size_t> edges{0};
    for (size_t k = 1; k < n; ++k)
        edges.push_back(std::min(w, (w * k / n + 31) & ~size_t(31)));
    edges.push_back(w);
    return edges;
}

} // namespace

void CCoverTable::BuildFromPixels(const uint8_t* bits, size_t rowBytes, uint8_t value, int nThreads)
{
    if (m_w == 0)
        return;
    const std::vector<size_t> bands = Bands(size_t(m_w), nThreads);
    const size_t nb = bands.size() - 1;
    auto pixels = [&](size_t y) { return bits + (size_t(m_y0) + y) * rowBytes + size_t(m_x0); };
    // First the marked pixels of every band of every row, so that each band
    // knows what its rows hold to its left.
    std::vector<uint16_t> before(nb * size_t(m_h), 0);
    RunTasks(
        nThreads, nb,
        [&](size_t t, int) {
            for (size_t y = 0; y < size_t(m_h); ++y) {
                const uint8_t* px = pixels(y);
                uint16_t n = 0;
                for (size_t k = bands[t]; k < bands[t + 1]; ++k)
                    n = uint16_t(n + (px[k] == value));
                before[y * nb + t] = n;
            }
        },
        [](size_t) {});
    // Turns each row's band counts into the counts to the left of each band: 3, 5, 2 becomes 0, 3,
    // 8. Wrapping is harmless, as the table keeps its sums modulo 2^16 too.
    for (size_t y = 0; y < size_t(m_h); ++y) {
        uint16_t acc = 0;
        for (size_t t = 0; t < nb; ++t) {
            const uint16_t n = before[y * nb + t];
            before[y * nb + t] = acc;
            acc = uint16_t(acc + n);
        }
    }
    // A band reads only its own columns of the row above, which the same task has just written, so
    // bands need not wait for one another.
    RunTasks(
        nThreads, nb,
        [&](size_t t, int) {
            for (size_t y = 0; y < size_t(m_h); ++y) {
                uint16_t* out = m_sat + (y + 1) * m_stride + 1;
                const uint16_t* above = out - m_stride;
                const uint8_t* px = pixels(y);
                uint16_t run = before[y * nb + t];
                for (size_t k = bands[t]; k < bands[t + 1]; ++k) {
                    run = uint16_t(run + (px[k] == value));
                    out[k] = uint16_t(above[k] + run);
                }
            }
        },
        [](size_t) {});
}

bool CCoverTable::AnyIn(size_t xa, size_t ya, size_t xb, size_t yb) const
{
    if (xa >= xb || ya >= yb)
        return false;
    // Pieces hold at most 65535 pixels, because a full piece of 65536 would wrap to 0 and look
    // empty. A width of 1000 gives strips 65 rows high; a width of 70000 gives pieces 65535 wide
    // and one row high.
    const size_t ws = std::min(xb - xa, kExact);
    const size_t hs = std::max<size_t>(1, kExact / ws);
    for (size_t y = ya; y < yb; y += hs)
        for (size_t x = xa; x < xb; x += ws)
            if (Sum(x, y, std::min(x + ws, xb), std::min(y + hs, yb)) != 0)
                return true;
    return false;
}

uint64_t CCoverTable::CountIn(int64_t xa, int64_t ya, int64_t xb, int64_t yb) const
{
    // Clipping loses nothing, since no pixel outside the table is marked. It also turns a
    // rectangle wholly outside into an empty one.
    const size_t x0 = size_t(std::clamp<int64_t>(xa - m_x0, 0, m_w)), x1 = size_t(std::clamp<int64_t>(xb - m_x0, 0, m_w));
    const size_t y0 = size_t(std::clamp<int64_t>(ya - m_y0, 0, m_h)), y1 = size_t(std::clamp<int64_t>(yb - m_y0, 0, m_h));
    if (x0 >= x1 || y0 >= y1)
        return 0;
    const size_t ws = std::min(x1 - x0, kExact);
    const size_t hs = std::max<size_t>(1, kExact / ws);
    uint64_t n = 0;
    for (size_t y = y0; y < y1; y += hs)
        for (size_t x = x0; x < x1; x += ws)
            n += Sum(x, y, std::min(x + ws, x1), std::min(y + hs, y1));
    return n;
}

void CCoverTable::Corners(int64_t g, int64_t b, int64_t count, int64_t limit, std::vector<size_t>* out)
{
    // Neighbouring boxes share a corner, so count boxes need count + 1 of them. With g = -3, b =
    // 5, count = 3 and limit = 10 the corners are 0, 2, 7, 10.
    out->resize(size_t(count) + 1);
    for (int64_t i = 0; i <= count; ++i)
        (*out)[size_t(i)] = size_t(std::clamp<int64_t>(g + i * b, 0, limit));
}

uint64_t CCoverTable::CountBoxes(int32_t gx0, int32_t gy0, int32_t gw, int32_t gh, int32_t b) const
{
    if (b < 1 || m_w == 0 || gw < 0 || gh < 0)
        return 0;
    if (b == 1) // boxes of one pixel: the marked pixels of the bounding box
        return CountIn(gx0, gy0, int64_t(gx0) + gw + 1, int64_t(gy0) + gh + 1);
    // Corners of the boxes in table coordinates; a box clipped away has equal
    // corners and an empty sum.
    std::vector<size_t> xs, ys;
    // Origins run up to and including gx0 + gw: for gw = 10 and b = 4 they lie at 0, 4 and 8,
    // which is 10 / 4 + 1 = 3 boxes.
    Corners(int64_t(gx0) - m_x0, b, int64_t(gw) / b + 1, m_w, &xs);
    Corners(int64_t(gy0) - m_y0, b, int64_t(gh) / b + 1, m_h, &ys);
    uint64_t count = 0;
    // Holds up to b = 255 (65025 pixels); a full box of side 256 would already wrap to 0.
    if (int64_t(b) * b <= int64_t(kExact)) {
        for (size_t j = 0; j + 1 < ys.size(); ++j) {
            if (ys[j] == ys[j + 1])
                continue;
            const uint16_t* r0 = m_sat + ys[j] * m_stride;
            const uint16_t* r1 = m_sat + ys[j + 1] * m_stride;
            // The difference of the two table rows at one corner serves as the right side of one
            // box and the left side of the next, so each corner is read once per row of boxes.
            uint16_t left = uint16_t(r1[xs[0]] - r0[xs[0]]);
            for (size_t i = 1; i < xs.size(); ++i) {
                const uint16_t right = uint16_t(r1[xs[i]] - r0[xs[i]]);
                count += uint16_t(right - left) != 0;
                left = right;
            }
        }
    } else {
        for (size_t j = 0; j + 1 < ys.size(); ++j)
            for (size_t i = 0; i + 1 < xs.size(); ++i)
                count += AnyIn(xs[i], ys[j], xs[i + 1], ys[j + 1]);
    }
    return count;
}
