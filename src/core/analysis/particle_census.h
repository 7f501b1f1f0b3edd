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

using ParticleFound = std::function<void(const PARTICLEREGION&)>;

// The pixel rows to label: row y at bits + y * rowBytes.
struct CENSUSIMAGE {
    const uint8_t* bits;
    int32_t width;
    int32_t height;
    size_t rowBytes;
    int32_t value;     // the particle value
    int64_t minPixels; // regions of fewer pixels are skipped and counted
};

// Labels, in one pass over the pixel rows, every 4-connected region of
// pixels equal to the particle value. A region's holes are background and
// belong to no region.
//
// The seed is the leftmost pixel of the region's lowest displayed row: the
// contour walk starts below its seed, and below that pixel lies the outside
// of the region, never one of its holes, so the walk follows the outline.
// Regions come in the order of their seeds as displayed: rows from the top,
// then columns from the left (SeedOrderLess).
//
// `found`, when given, is called with each region kept as soon as it is
// labelled, so that its measurement can start while the labelling goes on;
// those calls do not come in seed order.
PARTICLECENSUS FindParticles(const CENSUSIMAGE& image, const ParticleFound& found = nullptr);

// The same labelling cut into bands of rows that can be labelled at the same
// time: LabelBand on each band (any order, any thread), then JoinBands.
// Regions that lie wholly inside a band go to `found` at once; those cut by a
// band's edge are joined by JoinBands.
struct CENSUSBAND {
    int32_t y0 = 0, y1 = 0;              // stored rows y0 .. y1 - 1
    std::vector<PARTICLEREGION> pieces;  // regions cut by an edge of the band
    std::vector<int32_t> lowIds, highIds; // piece on rows y0 and y1 - 1 per column, or -1
    int64_t nSkipped = 0;
};
// `bands` bands of about equal height, covering the image (at least one).
std::vector<CENSUSBAND> MakeBands(int32_t height, int32_t bands);
void LabelBand(const CENSUSIMAGE& image, CENSUSBAND* band, const ParticleFound& found);
// Joins the cut pieces of all bands (given bottom band first) and hands each
// joined region kept to `found`; adds every band's skipped regions and the
// joined ones skipped to *pSkipped.
void JoinBands(const CENSUSIMAGE& image, std::vector<CENSUSBAND>& bands, const ParticleFound& found,
               int64_t* pSkipped);

// Seed order: the seed's displayed row (higher stored rows first), then its
// column.
inline bool SeedOrderLess(const PARTICLEREGION& a, const PARTICLEREGION& b)
{
    return a.nSeedY != b.nSeedY ? a.nSeedY > b.nSeedY : a.nSeedX < b.nSeedX;
}
