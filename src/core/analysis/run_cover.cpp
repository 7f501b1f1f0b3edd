#include "core/analysis/run_cover.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

std::vector<FillRun> ContourRuns(const CONTOURPOINT* p, size_t n, int32_t nHeight)
{
    // Columns bucketed by row, sorted, and joined where they follow on.
    const size_t rows = size_t(std::max(nHeight, -1) + 1);
    std::vector<uint32_t> start(rows + 2, 0);
    for (size_t j = 0; j < n; ++j)
        if (p[j].y >= 0 && p[j].y <= nHeight)
            ++start[size_t(p[j].y) + 2];
    for (size_t k = 2; k < start.size(); ++k)
        start[k] += start[k - 1];
    std::vector<int32_t> xs(start.back());
    for (size_t j = 0; j < n; ++j)
        if (p[j].y >= 0 && p[j].y <= nHeight)
            xs[start[size_t(p[j].y) + 1]++] = p[j].x;
    std::vector<FillRun> runs;
    runs.reserve(xs.size()); // at most a run per point
    for (size_t y = 0; y < rows; ++y) {
        std::sort(xs.begin() + start[y], xs.begin() + start[y + 1]);
        for (uint32_t k = start[y]; k < start[y + 1]; ++k) {
            const int32_t x = xs[k];
            if (!runs.empty() && runs.back().y == int32_t(y) && int64_t(runs.back().x1) + 1 >= x)
                runs.back().x1 = std::max(runs.back().x1, x);
            else
                runs.push_back({int32_t(y), x, x});
        }
    }
    return runs;
}

namespace {

// Set bits of a word; without the processor's own instruction (a plain
// x86-64 build) the compiler would call a library routine for it.
inline uint64_t Bits(uint64_t v)
{
#ifdef __POPCNT__
    return uint64_t(__builtin_popcountll(v));
#else
    v = v - ((v >> 1) & 0x5555555555555555ULL);
    v = (v & 0x3333333333333333ULL) + ((v >> 2) & 0x3333333333333333ULL);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return (v * 0x0101010101010101ULL) >> 56;
#endif
}

} // namespace

bool ValueRuns(const uint8_t* bits, size_t rowBytes, uint8_t value, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
               size_t maxRuns, std::vector<FillRun>* pRuns)
{
    std::vector<FillRun>& runs = *pRuns;
    runs.clear();
    for (int32_t y = y0; y < y1; ++y) {
        const uint8_t* row = bits + size_t(y) * rowBytes;
        int32_t x = x0;
        while (x < x1) {
            // Pass 16 pixels at a time while none holds the value.
#ifdef __SSE2__
            const __m128i v = _mm_set1_epi8(char(value));
            while (x1 - x >= 16 &&
                   _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)), v)) == 0)
                x += 16;
#endif
            while (x < x1 && row[x] != value)
                ++x;
            if (x == x1)
                break;
            const int32_t a = x;
            while (x < x1 && row[x] == value)
                ++x;
            if (runs.size() == maxRuns) {
                runs.clear();
                return false;
            }
            runs.push_back({y, a, x - 1});
        }
    }
    return true;
}

void CRunCover::Build(const std::vector<FillRun>& runs, int32_t x0, int32_t y0, int32_t w, int32_t h)
{
    m_x0 = x0;
    m_y0 = y0;
    m_w = std::max(w, 0);
    m_h = std::max(h, 0);
    m_used = 0;
    if (m_w == 0 || m_h == 0)
        return;
    // The levels' memory is kept from one build to the next: a cover is
    // built for every particle of an image.
    size_t levels = 1;
    while ((size_t(1) << (levels - 1)) < size_t(m_h))
        ++levels;
    if (m_levels.size() < levels)
        m_levels.resize(levels);
    auto next = [&]() -> Level& {
        Level& lv = m_levels[m_used++];
        lv.start.clear();
        lv.spans.clear();
        return lv;
    };
    // Level 0: the runs clipped to the area, bucketed by row, sorted along it.
    Level& rows = next();
    rows.start.assign(size_t(m_h) + 2, 0);
    auto clip = [&](const FillRun& r, Span* s) {
        const int64_t a = std::max<int64_t>(int64_t(r.x0) - m_x0, 0);
        const int64_t e = std::min<int64_t>(int64_t(r.x1) + 1 - m_x0, m_w);
        const int64_t y = int64_t(r.y) - m_y0;
        if (a >= e || y < 0 || y >= m_h)
            return false;
        *s = {int32_t(a), int32_t(e)};
        return true;
    };
    Span s;
    for (const FillRun& r : runs)
        if (clip(r, &s))
            ++rows.start[size_t(r.y - m_y0) + 2];
    for (size_t k = 2; k < rows.start.size(); ++k)
        rows.start[k] += rows.start[k - 1];
    rows.spans.resize(rows.start.back());
    for (const FillRun& r : runs)
        if (clip(r, &s))
            rows.spans[rows.start[size_t(r.y - m_y0) + 1]++] = s;
    rows.start.pop_back();
    for (size_t y = 0; y < size_t(m_h); ++y)
        std::sort(rows.spans.begin() + rows.start[y], rows.spans.begin() + rows.start[y + 1],
                  [](const Span& p, const Span& q) { return p.a < q.a; });

    // Each further level merges pairs of blocks of the one below.
    while (m_levels[m_used - 1].start.size() - 1 > 1) {
        const Level& below = m_levels[m_used - 1];
        const size_t nBelow = below.start.size() - 1;
        Level& up = next(); // no reallocation: every level is there already
        up.start.reserve(nBelow / 2 + 2);
        up.spans.reserve(below.spans.size()); // merging never adds spans
        up.start.push_back(0);
        for (size_t k = 0; k < nBelow; k += 2) {
            const Span* p = below.spans.data() + below.start[k];
            const Span* pe = below.spans.data() + below.start[k + 1];
            const Span* q = pe; // the second block follows the first
            const Span* qe = k + 1 < nBelow ? below.spans.data() + below.start[k + 2] : pe;
            // Merge the two sorted lists, joining spans that overlap or touch.
            while (p < pe || q < qe) {
                Span span;
                if (q >= qe || (p < pe && p->a <= q->a))
                    span = *p++;
                else
                    span = *q++;
                if (up.spans.size() > up.start.back() && up.spans.back().e >= span.a)
                    up.spans.back().e = std::max(up.spans.back().e, span.e);
                else
                    up.spans.push_back(span);
            }
            up.start.push_back(uint32_t(up.spans.size()));
        }
    }
}

void CRunCover::ReleaseIfLarge()
{
    size_t bytes = 0;
    for (const Level& lv : m_levels)
        bytes += lv.start.capacity() * sizeof(uint32_t) + lv.spans.capacity() * sizeof(Span);
    if (bytes > kKeptBytes) {
        std::vector<Level>().swap(m_levels);
        m_used = 0;
    }
}

uint64_t CRunCover::CountBoxes(int32_t gx0, int32_t gy0, int32_t gw, int32_t gh, int32_t b) const
{
    if (b < 1 || m_used == 0 || gw < 0 || gh < 0)
        return 0;
    // Box columns i = 0 ... gw / b; a span marks the columns it reaches.
    const int64_t cols = int64_t(gw) / b + 1;
    const int64_t lo = int64_t(gx0) - m_x0, hi = lo + cols * b; // the grid's columns, relative to x0
    // The marks of one band of boxes: on the stack for the grids of most
    // particles, which this runs for at every box side.
    const size_t words = size_t((cols + 63) / 64);
    uint64_t local[32] = {};
    std::vector<uint64_t> heap(words > 32 ? words : 0, 0);
    uint64_t* hit = words > 32 ? heap.data() : local;
    const uint32_t ub = uint32_t(b);
    uint64_t count = 0;
    for (int64_t j = 0; j <= int64_t(gh) / b; ++j) {
        int64_t ya = std::max<int64_t>(int64_t(gy0) + j * b - m_y0, 0);
        const int64_t yb = std::min<int64_t>(int64_t(gy0) + (j + 1) * b - m_y0, m_h);
        size_t wMin = words, wMax = 0;
        // The band's rows as aligned blocks, largest first.
        while (ya < yb) {
            size_t L = 0;
            while (L + 1 < m_used && (ya & ((int64_t(2) << L) - 1)) == 0 && ya + (int64_t(2) << L) <= yb)
                ++L;
            const Level& lv = m_levels[L];
            const size_t k = size_t(ya >> L);
            for (uint32_t t = lv.start[k]; t < lv.start[k + 1]; ++t) {
                const int64_t a = std::max<int64_t>(lv.spans[t].a, lo), e = std::min<int64_t>(lv.spans[t].e, hi);
                if (a >= e)
                    continue;
                const uint32_t i0 = uint32_t(a - lo) / ub, i1 = uint32_t(e - 1 - lo) / ub;
                const size_t w0 = i0 >> 6, w1 = i1 >> 6;
                const uint64_t first = ~uint64_t(0) << (i0 & 63), last = ~uint64_t(0) >> (63 - (i1 & 63));
                if (w0 == w1) {
                    hit[w0] |= first & last;
                } else {
                    hit[w0] |= first;
                    for (size_t w = w0 + 1; w < w1; ++w)
                        hit[w] = ~uint64_t(0);
                    hit[w1] |= last;
                }
                wMin = std::min(wMin, w0);
                wMax = std::max(wMax, w1);
            }
            ya += int64_t(1) << L;
        }
        for (size_t w = wMin; w <= wMax && w < words; ++w) {
            count += Bits(hit[w]);
            hit[w] = 0;
        }
    }
    return count;
}
