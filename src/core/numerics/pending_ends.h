// Turning the clicks stored as pending line ends into step indices.
#pragma once

#include <cstdint>

#include "core/graph/graph_data.h"

// For line 1, then line 2 of a method page: when the From end is pending (a
// negative value, minus the click's client x) both ends are taken as
// clicks, ordered, and replaced in the record by the first step at least
// as large as the step under each click (the last step when none is).
// Nothing changes when the page has no points, or when the x scale cannot
// map a click (zero or not finite): such ends stay pending.
void ResolvePendingEnds(GRAPHDATA* pData, int nPage, int32_t nOriginX, int32_t nOffsetX, float fScaleX);

// The step index a click at client x would set as a line end on a method page,
// as ResolvePendingEnds turns it: the first step at least as large as the
// step under the click (the last step when none is). -1 when the page has
// no points or the x scale cannot map a click.
int32_t StepUnderClick(const GRAPHDATA& data, int nPage, int32_t nClickX, int32_t nOriginX, int32_t nOffsetX,
                       float fScaleX);
