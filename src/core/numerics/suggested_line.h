// Line 1 of a method page placed on the page's suggested scaling range, as
// the graph editor's "Suggest" does it.
#pragma once

#include <optional>

#include "core/graph/graph_data.h"
#include "core/numerics/line_fit.h"

// Puts line 1 of page `nPage` on the suggested range, its ends as step
// indices, and gives the page at least one line (a second line keeps its
// ends). With no scaling range nothing changes and nothing is returned.
std::optional<LINEFIT> PlaceSuggestedLine(GRAPHDATA* pData, int nPage);
