// Page 0: the particle's contour drawn to scale and twelve lines of
// statistics and settings.
#pragma once

#include <array>
#include <string>

#include "core/graph/graph_data.h"
#include "core/render/page_frame.h"
#include "core/render/primitives.h"

// The twelve text lines of the statistics column, top to bottom.
std::array<std::string, 12> GeneralInfoLines(const GRAPHDATA& data);

// The page's primitives in drawing order; empty when the record holds no
// measurement (no contour array).
CPrimitiveList DrawGeneralPage(const GRAPHDATA& data, const PAGESOURCE& source);
