// One page of a graph: page 0 general information, then one page for each
// of kMeasuringMethods; past them kLocalDimensionPage, drawn from the same
// record.
#pragma once

#include "core/graph/graph_data.h"
#include "core/render/page_frame.h"
#include "core/render/primitives.h"

// Empty when the record holds no measurement or the page has no data.
CPrimitiveList DrawGraphPage(const GRAPHDATA& data, int nPage, const PAGESOURCE& source);

// The one change drawing makes to a record, done apart just before it: the
// pending line ends of the page about to be drawn become step indices (the
// document stays as modified as it was). Nothing when the page would draw
// nothing or has no lines.
void ResolvePageEnds(GRAPHDATA* pData, int nPage, const PAGESOURCE& source);
