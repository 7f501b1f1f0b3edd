#include "core/analysis/particle_census.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

void Merge(PARTICLEREGION& into, const PARTICLEREGION& r)
{
    into.lPixels += r.lPixels;
    into.nMinX = std::min(into.nMinX, r.nMinX);
    into.nMaxX = std::max(into.nMaxX, r.nMaxX);
    into.nMinY = std::min(into.nMinY, r.nMinY);
    into.nMaxY = std::max(into.nMaxY, r.nMaxY);
    if (r.nSeedY < into.nSeedY || (r.nSeedY == into.nSeedY && r.nSeedX < into.nSeedX)) {
        into.nSeedY = r.nSeedY;
        into.nSeedX = r.nSeedX;
    }
}

// Sets the border flag and applies the size cut: true when the region is kept.
bool Keep(const CENSUSIMAGE& image, PARTICLEREGION& r)
{
    r.bTouchesBorder = r.nMinX == 0 || r.nMinY == 0 || r.nMaxX == image.width - 1 || r.nMaxY == image.height - 1;
    return r.lPixels >= image.minPixels;
}

bool Labellable(const CENSUSIMAGE& image)
{
    return image.bits && image.width > 0 && image.height > 0 && image.value >= 0 && image.value <= 255;
}

} // namespace

std::vector<CENSUSBAND> MakeBands(int32_t height, int32_t bands)
{
    bands = std::max(1, std::min(bands, std::max(height, 1)));
    std::vector<CENSUSBAND> out(static_cast<size_t>(bands));
    for (int32_t i = 0; i < bands; ++i) {
        out[size_t(i)].y0 = int32_t(int64_t(height) * i / bands);
        out[size_t(i)].y1 = int32_t(int64_t(height) * (i + 1) / bands);
    }
    return out;
}

void LabelBand(const CENSUSIMAGE& image, CENSUSBAND* band, const ParticleFound& found)
{
    band->pieces.clear();
    band->nSkipped = 0;
    if (!Labellable(image) || band->y0 >= band->y1)
        return;
    const int32_t width = image.width, y0 = band->y0, y1 = band->y1;
    const size_t W = size_t(width);
    const uint8_t* bits = image.bits;
    const size_t rowBytes = image.rowBytes;
    const int32_t value = image.value;
    // Rows at a cut (not at the image's own edge) record their pieces.
    const bool cutLow = y0 > 0, cutHigh = y1 < image.height;
    band->lowIds.assign(cutLow ? W : 0, -1);
    band->highIds.assign(cutHigh ? W : 0, -1);

    // Labelled pixels, one bit each: an eighth of the memory to clear and touch.
    std::vector<uint64_t> seen((W * size_t(y1 - y0) + 63) / 64, 0);
    auto open = [&](int32_t x, int32_t y) {
        const size_t i = size_t(y - y0) * W + size_t(x);
        return bits[size_t(y) * rowBytes + size_t(x)] == value && !((seen[i >> 6] >> (i & 63)) & 1);
    };
    auto mark = [&](int32_t left, int32_t right, int32_t y) {
        const size_t first = size_t(y - y0) * W + size_t(left), last = first + size_t(right - left);
        for (size_t w = first >> 6; w <= last >> 6; ++w) {
            const size_t lo = std::max(first, w << 6) & 63, hi = std::min(last, (w << 6) + 63) & 63;
            seen[w] |= (hi == 63 ? ~uint64_t(0) : (uint64_t(1) << (hi + 1)) - 1) & ~((uint64_t(1) << lo) - 1);
        }
    };
    struct Run {
        int32_t x, y;
    };
    std::vector<Run> stack;
    // Displayed rows from the top: stored rows from the last one down.
    for (int32_t yr = y1 - 1; yr >= y0; --yr) {
        const uint8_t* row = bits + size_t(yr) * rowBytes;
        for (int32_t xr = 0; xr < width; ++xr) {
            // Most of a row is background: skip to its next particle pixel.
            const void* next = std::memchr(row + xr, value, size_t(width - xr));
            if (!next)
                break;
            xr = int32_t(static_cast<const uint8_t*>(next) - row);
            if (!open(xr, yr))
                continue;
            PARTICLEREGION r{xr, yr, xr, yr, xr, yr, 0, false};
            const int32_t id = int32_t(band->pieces.size());
            bool cut = false;
            // Scan-line fill, as the area fill does: one run per seed, a
            // seed pushed for each open run above and below.
            stack.assign(1, Run{xr, yr});
            while (!stack.empty()) {
                const Run s = stack.back();
                stack.pop_back();
                if (!open(s.x, s.y))
                    continue;
                int32_t left = s.x, right = s.x;
                while (left > 0 && open(left - 1, s.y))
                    --left;
                while (right < width - 1 && open(right + 1, s.y))
                    ++right;
                mark(left, right, s.y);
                Merge(r, PARTICLEREGION{left, s.y, left, s.y, right, s.y, right - left + 1, false});
                if (cutLow && s.y == y0) {
                    std::fill_n(&band->lowIds[size_t(left)], size_t(right - left + 1), id);
                    cut = true;
                }
                if (cutHigh && s.y == y1 - 1) {
                    std::fill_n(&band->highIds[size_t(left)], size_t(right - left + 1), id);
                    cut = true;
                }
                for (int32_t ny : {s.y + 1, s.y - 1}) {
                    if (ny < y0 || ny >= y1)
                        continue;
                    bool inRun = false;
                    for (int32_t j = left; j <= right; ++j) {
                        const bool o = open(j, ny);
                        if (o && !inRun)
                            stack.push_back({j, ny});
                        inRun = o;
                    }
                }
            }
            if (cut)
                band->pieces.push_back(r);
            else if (!Keep(image, r))
                ++band->nSkipped;
            else if (found)
                found(r);
        }
    }
}

void JoinBands(const CENSUSIMAGE& image, std::vector<CENSUSBAND>& bands, const ParticleFound& found,
               int64_t* pSkipped)
{
    std::vector<size_t> first(bands.size() + 1, 0);
    for (size_t b = 0; b < bands.size(); ++b) {
        first[b + 1] = first[b] + bands[b].pieces.size();
        *pSkipped += bands[b].nSkipped;
    }
    std::vector<size_t> parent(first.back());
    std::iota(parent.begin(), parent.end(), size_t(0));
    auto root = [&](size_t i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    // A piece on the top row of one band and one on the bottom row of the
    // next, in the same column, are one region.
    for (size_t b = 0; b + 1 < bands.size(); ++b) {
        const std::vector<int32_t>& high = bands[b].highIds;
        const std::vector<int32_t>& low = bands[b + 1].lowIds;
        for (size_t x = 0; x < high.size() && x < low.size(); ++x)
            if (high[x] >= 0 && low[x] >= 0) {
                const size_t a = root(first[b] + size_t(high[x])), c = root(first[b + 1] + size_t(low[x]));
                if (a != c)
                    parent[std::max(a, c)] = std::min(a, c);
            }
    }
    std::vector<PARTICLEREGION> joined(parent.size());
    std::vector<bool> used(parent.size(), false);
    for (size_t b = 0; b < bands.size(); ++b)
        for (size_t k = 0; k < bands[b].pieces.size(); ++k) {
            const size_t r = root(first[b] + k);
            if (used[r])
                Merge(joined[r], bands[b].pieces[k]);
            else
                joined[r] = bands[b].pieces[k];
            used[r] = true;
        }
    for (size_t r = 0; r < joined.size(); ++r) {
        if (!used[r] || root(r) != r)
            continue;
        if (!Keep(image, joined[r]))
            ++*pSkipped;
        else if (found)
            found(joined[r]);
    }
}

PARTICLECENSUS FindParticles(const CENSUSIMAGE& image, const ParticleFound& found)
{
    PARTICLECENSUS census;
    auto keep = [&](const PARTICLEREGION& r) {
        census.regions.push_back(r);
        if (found)
            found(r);
    };
    std::vector<CENSUSBAND> bands = MakeBands(image.height, 1);
    LabelBand(image, &bands[0], keep);
    JoinBands(image, bands, keep, &census.nSkipped);
    std::sort(census.regions.begin(), census.regions.end(), SeedOrderLess);
    return census;
}
