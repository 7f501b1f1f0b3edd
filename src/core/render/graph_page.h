// One page of a graph: page 0 general information, pages 1..3 the methods.
#pragma once

#include "graph/graph_data.h"
#include "render/page_frame.h"
#include "render/primitives.h"

// Empty when the record holds no measurement or the page has no data.
CPrimitiveList DrawGraphPage(GRAPHDATA* pData, int nPage, const PAGESOURCE& source);
