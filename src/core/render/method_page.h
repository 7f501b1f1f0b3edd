// A method page (1 hybrid, 2 box counting, 3 covering set): a log-log plot
// of the page's values against the step sizes, with up to two fitted lines.
#pragma once

#include "core/graph/graph_data.h"
#include "core/render/page_frame.h"
#include "core/render/primitives.h"

// The page's primitives in drawing order; empty when pSteps or the page's
// value array is absent. With lines chosen on the page, pending line ends
// are resolved into step indices and written back into the record.
CPrimitiveList DrawMethodPage(GRAPHDATA* pData, int nPage, const PAGESOURCE& source);
