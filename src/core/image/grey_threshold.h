// Images without colour indexes become a particle image through a threshold:
// grey levels in, a histogram, a level, a two-valued 8-bit block out.
#pragma once

#include <cstdint>
#include <vector>

#include "core/platform/global_memory.h"

// Grey levels of an image, top row first, on the image's own scale:
// 0..255 for 8-bit images, 0..65535 for 16-bit ones.
struct CGreyImage {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t maxValue = 255;
    std::vector<uint16_t> values;
    // The resolution the file states, in pixels per metre (0: none).
    int32_t dotsPerMetreX = 0;
    int32_t dotsPerMetreY = 0;
};

// The grey level of a colour pixel on its own scale, the BT.601 luma
// rounded to the nearest level: (299 R + 587 G + 114 B + 500) / 1000. A grey
// pixel (R = G = B) keeps its value.
inline uint32_t GreyOfRgb(uint32_t r, uint32_t g, uint32_t b)
{
    return (299 * r + 587 * g + 114 * b + 500) / 1000;
}

// One count per level 0..maxValue.
std::vector<uint64_t> GreyHistogram(const CGreyImage& image);

// Otsu's level: the level t that maximises the between-class variance of
// the classes value <= t and value > t, over the levels from the lowest
// value present to the one below the highest, the first of equal maxima
// (as scikit-image's threshold_otsu computes it). The only value when all
// pixels are equal; 0 for an empty histogram.
uint32_t OtsuLevel(const std::vector<uint64_t>& histogram);

// The two-valued 8-bit image: 255 (particle) where value > level, or where
// value <= level with bDarkParticles, else 0; a 256-entry grey table, rows
// bottom-up. Null without memory or for an empty image.
HGLOBAL DibFromThreshold(const CGreyImage& image, uint32_t level, bool bDarkParticles);
// The values themselves as colour indexes (each at most 255), on the same
// grey table: an image already two-valued, measured as it is.
HGLOBAL DibOfGreyIndexes(const CGreyImage& image);

// An 8-bit block of w x h on a grey table (index i shows grey i), its rows
// zeroed; null when its rows would be more than an analysis reads, or
// without memory.
HGLOBAL DibAllocateGrey8(int32_t w, int32_t h);
