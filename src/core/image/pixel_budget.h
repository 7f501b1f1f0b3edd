// The memory budget every reader checks from an image's header before it
// decodes anything: a number of pixels, counted as the bytes that reading
// and measuring the image hold at one byte a pixel. An 8-bit bitmap of N
// pixels takes N of it; an imported image more (its decoded copy and its
// grey levels), so the same budget bounds every way in.
#pragma once

#include <cstdint>
#include <string>

constexpr uint64_t kDefaultMaxPixels = uint64_t(1) << 30;

struct CPixelBudget {
    uint64_t maxPixels = kDefaultMaxPixels;
    // How the user sets it, for the refusal ("--max-pixels").
    std::string limitName = "the pixel limit";
};

// Empty when an image of width x height pixels, of which reading holds
// bytesPerPixel bytes each, fits the budget; else the reason, naming the
// image's count and the limit.
std::string PixelBudgetWhyNot(const CPixelBudget& budget, uint64_t width, uint64_t height,
                              unsigned bytesPerPixel = 1);

// The most points a contour may hold: as many bytes as the image's own
// pixels may take (8 bytes a point), so that a hostile particle fails at
// once instead of after gigabytes.
inline uint64_t PixelBudgetContourPoints(uint64_t maxPixels) { return maxPixels / 8 > 16 ? maxPixels / 8 : 16; }
