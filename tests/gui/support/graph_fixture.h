// Real measurements for the graph tests: a generated particle analysed
// exactly as a click in the image view would.
#pragma once

#include "core/graph/graph_data.h"

// The Koch snowflake of the level in a size x size image, seeded in its
// middle, all three methods, the given limits.
GRAPHDATA MeasuredKoch(int level, int size, float fMinStep, float fMaxStep, int nSteps);

// Line 1 (and line 2 when to2 > 0) over step indices on every measured method page.
void SetLines(GRAPHDATA* pData, int from1, int to1, int from2 = 0, int to2 = 0);
