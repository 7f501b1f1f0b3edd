#include "core/analysis/particle_census.h"

#include <algorithm>
#include <cstring>

PARTICLECENSUS FindParticles(const uint8_t* bits, int32_t width, int32_t height, size_t rowBytes, int32_t value,
                             int64_t minPixels, const std::function<void(const PARTICLEREGION&)>& found)
{
    PARTICLECENSUS census;
    if (!bits || width <= 0 || height <= 0 || value < 0 || value > 255)
        return census;
    const size_t W = size_t(width);
    std::vector<uint8_t> seen(W * size_t(height), 0);
    auto open = [&](int32_t x, int32_t y) {
        return bits[size_t(y) * rowBytes + size_t(x)] == value && !seen[size_t(y) * W + size_t(x)];
    };

    struct Run {
        int32_t x, y;
    };
    std::vector<Run> stack;
    // Displayed rows from the top: stored rows from the last one down.
    for (int32_t y0 = height - 1; y0 >= 0; --y0) {
        const uint8_t* row = bits + size_t(y0) * rowBytes;
        for (int32_t x0 = 0; x0 < width; ++x0) {
            // Most of a row is background: skip to its next particle pixel.
            const void* next = std::memchr(row + x0, value, size_t(width - x0));
            if (!next)
                break;
            x0 = int32_t(static_cast<const uint8_t*>(next) - row);
            if (!open(x0, y0))
                continue;
            PARTICLEREGION r{x0, y0, x0, y0, x0, y0, 0, false};
            // Scan-line fill, as the area fill does: one run per seed, a
            // seed pushed for each open run above and below.
            stack.assign(1, Run{x0, y0});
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
                std::fill(&seen[size_t(s.y) * W + size_t(left)], &seen[size_t(s.y) * W + size_t(right)] + 1, 1);
                r.lPixels += right - left + 1;
                r.nMinX = std::min(r.nMinX, left);
                r.nMaxX = std::max(r.nMaxX, right);
                r.nMinY = std::min(r.nMinY, s.y);
                r.nMaxY = std::max(r.nMaxY, s.y);
                if (s.y < r.nSeedY || (s.y == r.nSeedY && left < r.nSeedX)) {
                    r.nSeedY = s.y;
                    r.nSeedX = left;
                }
                for (int32_t ny : {s.y + 1, s.y - 1}) {
                    if (ny < 0 || ny >= height)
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
            if (r.lPixels < minPixels) {
                ++census.nSkipped;
                continue;
            }
            r.bTouchesBorder = r.nMinX == 0 || r.nMinY == 0 || r.nMaxX == width - 1 || r.nMaxY == height - 1;
            census.regions.push_back(r);
            if (found)
                found(r);
        }
    }
    std::sort(census.regions.begin(), census.regions.end(), SeedOrderLess);
    return census;
}
