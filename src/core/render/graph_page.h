// One page of a graph: page 0 general information, pages 1..3 the methods.
#pragma once

#include "core/graph/graph_data.h"
#include "core/render/page_frame.h"
#include "core/render/primitives.h"

// Empty when the record holds no measurement or the page has no data.
CPrimitiveList DrawGraphPage(GRAPHDATA* pData, int nPage, const PAGESOURCE& source);
