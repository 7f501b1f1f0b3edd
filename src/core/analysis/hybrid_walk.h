// The hybrid yardstick walk over the contour for one step.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graph/graph_data.h"

// The largest distance between consecutive points of the list, in pixels
// (sqrt(2) for a traced contour); the walk's skipping relies on it.
double LargestLeap(const CONTOURPOINT* points, size_t n);

// Length of the contour measured with the given step (a fraction of nFeret):
// from the anchor, the first later point whose distance / nFeret reaches the
// step ends the stride and its whole chord is added (single-precision sum in
// list order), and the chord back to the first point closes the walk.
// Points that cannot reach the step, by the leap bound, are not tested.
float HybridLength(const CONTOURPOINT* points, size_t n, int32_t nFeret, float step, double leap);
