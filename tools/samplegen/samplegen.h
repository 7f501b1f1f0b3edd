// Generated particles for samples, tests and benchmarks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/platform/global_memory.h"

// A picture in display order: row 0 is the top row, one byte per pixel.
struct CSampleImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;

    uint8_t& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint8_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

CSampleImage MakeBlankImage(int width, int height, uint8_t background = 0);

// Koch snowflake of the given level, filled with 255 on 0, centred in a
// size x size image and about 0.9 of it across.
CSampleImage MakeKochSnowflake(int level, int size);
// A random aggregate of overlapping discs, each touching an earlier one.
CSampleImage MakeAggregate(int size, int discs, uint32_t seed);
// A powder sample: `count` separate particles (small aggregates of one to
// five discs, 255 on 0) on a jittered grid over a size x size image, none
// touching another or the border. Fewer when the grid cannot hold them.
CSampleImage MakePowder(int size, int count, uint32_t seed);
// A filled disc of the given radius in the centre.
CSampleImage MakeDisc(int size, double radius);
// Quadric Koch island of the given level (each edge eight quarter-length
// segments: dimension 1.5), filled with 255 on 0, centred and about 0.9 of
// the image across; turned by `degrees` before it is fitted.
CSampleImage MakeQuadricIsland(int level, int size, double degrees = 0);
// A snowflake of Koch edges whose bumps rise at `degrees` (0 < degrees < 90;
// 60 is the snowflake): each edge four pieces of 1 / (2 + 2 cos degrees) of
// it, dimension log 4 / log(2 + 2 cos degrees). Centred and about 0.9 of
// the image across.
CSampleImage MakeKochAngleIsland(int level, int size, double degrees);
// A filled square turned by `degrees`, centred and about 0.9 of the image
// across: a straight outline not lined up with the pixel grid.
CSampleImage MakeTurnedSquare(int size, double degrees);

// An 8-bit DIB block (info header, grey colour table of `colors` entries,
// bottom-up rows) of the picture; null when out of memory.
HGLOBAL SampleToDib(const CSampleImage& image, int colors = 256);
// The same as a whole bitmap file.
std::vector<uint8_t> SampleToBmpFile(const CSampleImage& image, int colors = 256);
// Writes the bitmap file; false on failure.
bool WriteSampleBmp(const CSampleImage& image, const std::string& path, int colors = 256);
