// Every particle of an image: the 4-connected regions of one pixel value,
// each with the seed pixel from which the analysis measures it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// One region, in stored-row coordinates (y = 0 is the bottom row).
struct PARTICLEREGION {
    int32_t nSeedX;   // the seed: leftmost pixel of the region's lowest
    int32_t nSeedY;   // displayed row (see FindParticles)
    int32_t nMinX;    // bounding box, inclusive
    int32_t nMinY;
    int32_t nMaxX;
    int32_t nMaxY;
    int64_t lPixels;  // pixel count, as the area fill counts it
    bool bTouchesBorder; // a pixel in the first or last row or column
};

struct PARTICLECENSUS {
    std::vector<PARTICLEREGION> regions; // in seed order (see FindParticles)
    int64_t nSkipped = 0; // regions below the size cut
};

// Labels, in one pass over the pixel rows (row y at bits + y * rowBytes),
// every 4-connected region of pixels equal to `value`. Regions of fewer
// than `minPixels` pixels are counted in nSkipped only. A region's holes are
// background and belong to no region.
//
// The seed is the leftmost pixel of the region's lowest displayed row: the
// contour walk starts below its seed, and below that pixel lies the outside
// of the region, never one of its holes, so the walk follows the outline.
// Regions come in the order of their seeds as displayed: rows from the top,
// then columns from the left (SeedOrderLess).
//
// `found`, when given, is called with each region kept as soon as it is
// labelled, so that its measurement can start while the labelling goes on;
// those calls come in the order of each region's top-left pixel, not in
// seed order.
PARTICLECENSUS FindParticles(const uint8_t* bits, int32_t width, int32_t height, size_t rowBytes, int32_t value,
                             int64_t minPixels,
                             const std::function<void(const PARTICLEREGION&)>& found = nullptr);

// Seed order: the seed's displayed row (higher stored rows first), then its
// column.
inline bool SeedOrderLess(const PARTICLEREGION& a, const PARTICLEREGION& b)
{
    return a.nSeedY != b.nSeedY ? a.nSeedY > b.nSeedY : a.nSeedX < b.nSeedX;
}
