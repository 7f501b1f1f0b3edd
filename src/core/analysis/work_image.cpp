#include "core/analysis/work_image.h"

#include "core/image/dib.h"
#include "core/image/dib_indexes.h"

#include <algorithm>

#include "core/analysis/equal_bits.h"

CWorkImage::~CWorkImage() { Release(); }

bool CWorkImage::Attach(HGLOBAL hDib, bool bKeepLocked)
{
    Release();
    m_hDibBlock = hDib;
    m_nWidth = m_nRowBytes = m_nHeight = m_nColors = 0;
    m_strWhyNot.clear();
    if (!hDib) {
        m_strWhyNot = "there is no image";
        return false;
    }
    // Other indexed images are decoded once into rows of the 8-bit layout.
    if (!DibIsAnalysable(hDib) && !DibReadIndexes(hDib, &m_plane, &m_strWhyNot))
        return false;
    const uint8_t* p = GlobalLock(hDib);
    if (!p)
        return false;
    m_nColors = DibColorCount(p) & 0xFFFF;
    m_nWidth = DibPixelWidth(p);
    m_nHeight = DibPixelHeight(p);
    m_nRowBytes = int32_t(DibRowBytes(m_nWidth, 8)); // fits: the rows are at most 2 GiB
    if (!m_plane.empty()) {
        GlobalUnlock(hDib);
        m_pBits = bKeepLocked ? m_plane.data() : nullptr;
        return true;
    }
    m_pBits = DibBitsPtr(p);
    if (!bKeepLocked) {
        GlobalUnlock(hDib);
        m_pBits = nullptr;
    }
    return true;
}

bool CWorkImage::Lock()
{
    if (m_pBits)
        return true;
    if (!m_hDibBlock || m_nWidth <= 0)
        return false;
    if (!m_plane.empty()) {
        m_pBits = m_plane.data();
        return true;
    }
    const uint8_t* p = GlobalLock(m_hDibBlock);
    if (!p)
        return false;
    m_pBits = DibBitsPtr(p);
    return true;
}

bool CWorkImage::Unlock()
{
    if (m_pBits) {
        if (m_plane.empty())
            GlobalUnlock(m_hDibBlock);
        m_pBits = nullptr;
    }
    return true;
}

void CWorkImage::Release()
{
    Unlock();
    m_bMask = false;
    m_bHint = false;
    m_nMaskWords = m_winWord = 0;
    m_winX0 = m_winY0 = m_winX1 = m_winY1 = 0;
    // The runs' memory stays for the next particle, as the mask's does,
    // unless a large particle left much of it.
    m_runs.clear();
    if (m_runs.capacity() > kKeptRuns)
        std::vector<FillRun>().swap(m_runs);
    m_fillMinX = m_fillMinY = 0;
    m_fillMaxX = m_fillMaxY = -1;
    m_fillSeedX = m_fillSeedY = -1;
    std::vector<uint8_t>().swap(m_plane);
}

bool CWorkImage::GetPixel(int32_t x, int32_t y, int32_t* pValue) const
{
    *pValue = -1;
    if (!IsInside(x, y) || !m_pBits)
        return false;
    *pValue = m_pBits[size_t(y) * size_t(m_nRowBytes) + size_t(x)];
    return true;
}

bool CWorkImage::IsFilled(int32_t x, int32_t y) const
{
    if (!IsInside(x, y) || !m_bMask || x < m_winX0 || x >= m_winX1 || y < m_winY0 || y >= m_winY1)
        return false;
    return (MaskRow(y)[(size_t(x) >> 6) - m_winWord] >> (x & 63)) & 1;
}

void CWorkImage::ExpectFillWithin(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY)
{
    m_bHint = true;
    m_hintX0 = std::max(minX, 0);
    m_hintY0 = std::max(minY, 0);
    m_hintX1 = int32_t(std::min<int64_t>(int64_t(maxX) + 1, m_nWidth));
    m_hintY1 = int32_t(std::min<int64_t>(int64_t(maxY) + 1, m_nHeight));
}

void CWorkImage::CoverWindow(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (m_bMask) {
        if (x0 >= m_winX0 && y0 >= m_winY0 && x1 <= m_winX1 && y1 <= m_winY1)
            return;
        x0 = std::min(x0, m_winX0);
        y0 = std::min(y0, m_winY0);
        x1 = std::max(x1, m_winX1);
        y1 = std::max(y1, m_winY1);
    }
    const size_t word0 = size_t(x0) >> 6, words = ((size_t(x1) + 63) >> 6) - word0;
    const size_t bytes = words * size_t(y1 - y0) * sizeof(uint64_t);
    if (m_bMask) {
        // A larger window: the marks so far move over into it.
        CLargeBuffer grown;
        grown.Allocate(bytes);
        for (int32_t y = m_winY0; y < m_winY1; ++y)
            std::copy_n(MaskRow(y), m_nMaskWords,
                        grown.As<uint64_t>() + size_t(y - y0) * words + (m_winWord - word0));
        m_mask.Swap(grown);
    } else if (m_mask.Size() >= bytes) {
        std::fill_n(m_mask.Data(), bytes, uint8_t(0));
    } else {
        m_mask.Allocate(bytes);
    }
    m_bMask = true;
    m_nMaskWords = words;
    m_winWord = word0;
    m_winX0 = int32_t(word0 << 6);
    m_winX1 = int32_t(std::min<size_t>((word0 + words) << 6, size_t(m_nWidth)));
    m_winY0 = y0;
    m_winY1 = y1;
}

namespace {

inline int Ctz(uint64_t v) { return __builtin_ctzll(v); }
inline int Clz(uint64_t v) { return __builtin_clzll(v); }

// Bits lo ... hi (0 <= lo <= hi <= 63).
inline uint64_t BitRange(int lo, int hi) { return (~uint64_t(0) >> (63 - hi)) & (~uint64_t(0) << lo); }

} // namespace

uint64_t CWorkImage::OpenBits(int32_t y, size_t w, uint8_t value) const
{
    if (y < m_winY0 || y >= m_winY1 || w < m_winWord || w >= m_winWord + m_nMaskWords)
        return 0;
    const uint8_t* row = m_pBits + size_t(y) * size_t(m_nRowBytes);
    const size_t x0 = w << 6;
    uint64_t eq;
    if (x0 + 64 <= size_t(m_nWidth)) {
        eq = EqualBits64(row + x0, value);
    } else {
        // The last word of the row: never a byte past the row's pixels.
        eq = EqualBitsShort(row + x0, int(size_t(m_nWidth) - x0), value);
    }
    return eq & ~MaskRow(y)[w - m_winWord];
}

int32_t CWorkImage::FillParticle(int32_t x, int32_t y, int32_t value)
{
    m_runs.clear();
    m_fillMinX = m_fillMinY = 0;
    m_fillMaxX = m_fillMaxY = -1;
    m_fillSeedX = m_fillSeedY = -1;
    if (!IsInside(x, y) || !m_pBits || value < 0 || value > 255)
        return 0;
    if (m_bHint && x >= m_hintX0 && x < m_hintX1 && y >= m_hintY0 && y < m_hintY1)
        CoverWindow(m_hintX0, m_hintY0, m_hintX1, m_hintY1);
    else
        CoverWindow(0, 0, m_nWidth, m_nHeight);
    int64_t count = 0;
    if (!FillWithinWindow(x, y, uint8_t(value), &count)) {
        // The region leaves the expected box: the whole image, then.
        CoverWindow(0, 0, m_nWidth, m_nHeight);
        FillWithinWindow(x, y, uint8_t(value), &count);
    }
    return int32_t(count);
}

bool CWorkImage::FillWithinWindow(int32_t x, int32_t y, uint8_t v, int64_t* pCount)
{
    m_runs.clear();
    *pCount = 0;
    const size_t firstWord = m_winWord, lastWord = m_winWord + m_nMaskWords - 1;
    if (!((OpenBits(y, size_t(x) >> 6, v) >> (x & 63)) & 1))
        return true;
    auto pixel = [&](int32_t px, int32_t py) { return m_pBits[size_t(py) * size_t(m_nRowBytes) + size_t(px)]; };
    auto undo = [&]() {
        for (const FillRun& r : m_runs)
            for (int32_t c = r.x0; c <= r.x1; ++c)
                MaskRow(r.y)[(size_t(c) >> 6) - m_winWord] &= ~(uint64_t(1) << (c & 63));
        m_runs.clear();
        return false;
    };

    // Scan-line fill over an explicit stack of seeds, a word of 64 pixels at
    // a time: each seed's row run is marked once, and one seed is pushed per
    // open run found above or below it.
    // A seed remembers the run it was found from (row py, columns pl ... pr):
    // that run is marked already, so its part of row py is not read again.
    std::vector<FillSeed>& stack = m_seeds;
    stack.assign(1, FillSeed{x, y, -1, 1, 0});
    int64_t count = 0;
    int32_t minX = x, maxX = x, minY = y, maxY = y;
    // The first run marked holds (x, y), so it sets the seed's column.
    int32_t seedX = x;
    while (!stack.empty()) {
        const FillSeed s = stack.back();
        stack.pop_back();
        const size_t w = size_t(s.x) >> 6;
        const int b = s.x & 63;
        const uint64_t here = OpenBits(s.y, w, v);
        if (!((here >> b) & 1))
            continue;
        // Left end: the highest closed bit below the seed, word by word.
        int32_t left;
        {
            uint64_t closed = ~here & (b ? ~uint64_t(0) >> (64 - b) : 0);
            size_t k = w;
            while (!closed && k > firstWord) {
                --k;
                closed = ~OpenBits(s.y, k, v);
            }
            left = closed ? int32_t((k << 6) + size_t(64 - Clz(closed))) : m_winX0;
        }
        // Right end: the lowest closed bit above the seed; bits past the
        // window's end are never open.
        int32_t right;
        {
            uint64_t closed = ~here & (b == 63 ? 0 : ~uint64_t(0) << (b + 1));
            size_t k = w;
            while (!closed && k < lastWord) {
                ++k;
                closed = ~OpenBits(s.y, k, v);
            }
            right = closed ? int32_t((k << 6) + size_t(Ctz(closed))) - 1 : m_winX1 - 1;
        }
        // A run that goes on past the window's side.
        if ((left == m_winX0 && left > 0 && pixel(left - 1, s.y) == v) ||
            (right == m_winX1 - 1 && right + 1 < m_nWidth && pixel(right + 1, s.y) == v))
            return undo();
        // Mark the run.
        uint64_t* row = MaskRow(s.y);
        const size_t wl = (size_t(left) >> 6) - m_winWord, wr = (size_t(right) >> 6) - m_winWord;
        if (wl == wr) {
            row[wl] |= BitRange(left & 63, right & 63);
        } else {
            row[wl] |= BitRange(left & 63, 63);
            for (size_t k = wl + 1; k < wr; ++k)
                row[k] = ~uint64_t(0);
            row[wr] |= BitRange(0, right & 63);
        }
        count += right - left + 1;
        m_runs.push_back({s.y, left, right});
        if (s.y < minY || (s.y == minY && left < seedX))
            seedX = left;
        minX = std::min(minX, left);
        maxX = std::max(maxX, right);
        minY = std::min(minY, s.y);
        maxY = std::max(maxY, s.y);
        // One seed at the start of every open run above and below.
        // Columns lo ... hi of row ny: one seed per open run.
        auto scan = [&](int32_t ny, int32_t lo, int32_t hi) {
            const size_t kl = size_t(lo) >> 6, kr = size_t(hi) >> 6;
            uint64_t carry = 0;
            for (size_t aw = kl; aw <= kr; ++aw) {
                const uint64_t open = OpenBits(ny, aw, v) & BitRange(aw == kl ? lo & 63 : 0, aw == kr ? hi & 63 : 63);
                for (uint64_t starts = open & ~((open << 1) | carry); starts; starts &= starts - 1)
                    stack.push_back({int32_t((aw << 6) + size_t(Ctz(starts))), ny, s.y, left, right});
                carry = open >> 63;
            }
        };
        for (int32_t ny : {s.y + 1, s.y - 1}) {
            if (ny < 0 || ny >= m_nHeight)
                continue;
            if (ny < m_winY0 || ny >= m_winY1) {
                // A row beyond the window: the region must not go on into it.
                for (int32_t c = left; c <= right; ++c)
                    if (pixel(c, ny) == v)
                        return undo();
                continue;
            }
            if (ny == s.py) {
                // The parent run's row: only beyond the parent run.
                if (left < s.pl)
                    scan(ny, left, std::min(right, s.pl - 1));
                if (right > s.pr)
                    scan(ny, std::max(left, s.pr + 1), right);
            } else {
                scan(ny, left, right);
            }
        }
    }
    m_fillMinX = minX;
    m_fillMaxX = maxX;
    m_fillMinY = minY;
    m_fillMaxY = maxY;
    m_fillSeedX = seedX;
    m_fillSeedY = minY;
    *pCount = count;
    return true;
}
