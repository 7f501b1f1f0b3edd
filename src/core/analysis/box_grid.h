// The box grid shared by box counting and the covering set: for a step,
// square boxes of side b anchored at the contour's bounding box origin, box
// origins advancing while they lie inside the bounding box. A box counts when
// it holds a marked pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Box side for a step: nFeret x step in double, truncated, at least 1.
int32_t BoxSide(int32_t nFeret, float step);

// A box count as the single-precision tally of +1 per box makes it (which
// stops growing at 2^24).
float BoxTally(uint64_t count);

// Shifts of the grid's origin for boxes of side b, `count` of them spread
// over the box, each (dx, dy) moving the origin down and left by that many
// pixels: (0, 0) first (the grid itself), then dx going evenly across the
// box and dy by the golden ratio's steps, so that no two share a row or a
// column where the box is wide enough. Duplicates are left out.
struct GridShift {
    int32_t dx, dy;
};
std::vector<GridShift> GridShifts(int32_t b, int32_t count);

// The distinct box sides of a run of steps. The steps grow, so equal sides
// (where nFeret x step truncates to the same whole number) lie side by side
// and each is counted once.
struct BoxSizes {
    std::vector<int32_t> sides;      // distinct, in step order
    std::vector<int32_t> firstStep;  // first step of each side; one more entry, the step count
    int32_t largest = 1;

    BoxSizes(int32_t nFeret, const float* steps, int32_t nSteps);
    size_t Count() const { return sides.size(); }
    // Columns (rows) of the box grid over an extent of `extent` (max - min)
    // pixels at the largest side reach this far past the origin: the grid
    // area of every side fits inside it.
    int64_t Reach(int32_t extent) const;
};
