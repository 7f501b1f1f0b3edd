// The hybrid yardstick walk over the contour for one step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/graph/graph_data.h"

// Bounding boxes of aligned runs of contour points, at several run lengths,
// so that a walk can pass over runs that cannot reach the step.
class CContourBoxes {
public:
    CContourBoxes(const CONTOURPOINT* points, size_t n);

    // The first index j, from <= j < limit (limit <= n), whose squared
    // distance from the anchor is at least d2min. When there is none below
    // the limit: an index >= limit from which the search goes on (every
    // point before it falls short).
    size_t FirstReaching(const CONTOURPOINT& anchor, size_t from, int64_t d2min, size_t limit) const;

private:
    struct Box {
        int32_t x0, y0, x1, y1;
    };
    static constexpr int kShift = 3; // runs of 8, 64, 512, ... points
    const CONTOURPOINT* m_p;
    size_t m_n;
    std::vector<std::vector<Box>> m_levels; // level L: runs of 8^(L+1) points
};

// The hybrid walks of several steps at once. Entry s of the result is the
// length of the contour measured with steps[s] (a fraction of nFeret): from
// the anchor, the first later point whose distance / nFeret reaches the step
// ends the stride and its whole chord is added (single-precision sum in list
// order), and the chord back to the first point closes the walk. The walks
// go through the contour together, a block of points at a time, so that the
// block is read from the cache by all of them. The driver measures only
// particles with a diameter; for nFeret <= 0 every length is 0.
std::vector<float> HybridLengths(const CONTOURPOINT* points, size_t n, const CContourBoxes& boxes, int32_t nFeret,
                                 const float* steps, size_t nSteps);

// The smallest squared pixel distance d2 for which sqrt(d2) / nFeret, as
// computed in double, reaches the step; INT64_MAX when none does. The
// comparison is monotone in d2, so it is the same as the exact test.
int64_t ReachingSquaredDistance(int32_t nFeret, float step);
