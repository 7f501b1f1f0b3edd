// A method page (one for each of kMeasuringMethods): a log-log plot
// of the page's values against the step sizes, with up to two fitted lines.
#pragma once

#include "core/graph/graph_data.h"
#include "core/render/page_frame.h"
#include "core/render/primitives.h"

// The page's primitives in drawing order; empty when pSteps or the page's
// value array is absent. A line whose ends are still pending is not drawn:
// ResolveMethodPageEnds comes first.
CPrimitiveList DrawMethodPage(const GRAPHDATA& data, int nPage, const PAGESOURCE& source);

// With lines chosen on a page that can be drawn, turns its pending line
// ends into step indices through the page's own x mapping, in the record.
void ResolveMethodPageEnds(GRAPHDATA* pData, int nPage, const PAGESOURCE& source);
