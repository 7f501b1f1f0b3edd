// The page of local dimensions: for each measured method, its local
// dimension against the step on a log step axis, with the suggested scaling
// range and the other plateaus marked, so that a user sees where the series
// is flat. A view of the record beside its pages, not one of them: it has
// no lines of its own and nothing to pick.
#pragma once

#include "core/graph/graph_data.h"
#include "core/graph/method_table.h"
#include "core/render/page_frame.h"
#include "core/render/primitives.h"

// The number a view and DrawGraphPage know the page by, past the record's.
inline constexpr int kLocalDimensionPage = kPageCount;

// One band per measured method, top to bottom in page order: its local
// dimension as polylines (one for each run of steps where it is defined),
// the suggested range as two red uprights with a red line at its FD, other
// plateaus as blue lines at theirs, and a caption with the suggested fit or
// "no scaling range". Empty when the record has no steps or no method
// measured.
CPrimitiveList DrawLocalDimensionPage(const GRAPHDATA& data, const PAGESOURCE& source);
