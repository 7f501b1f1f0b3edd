// Page 0: the particle's contour drawn to scale and the lines of statistics
// and settings, one of them for each method.
#pragma once

#include <array>
#include <string>

#include "core/graph/graph_data.h"
#include "core/graph/method_table.h"
#include "core/render/page_frame.h"
#include "core/render/primitives.h"

// Six of the contour, one a method, three of the steps.
inline constexpr int kGeneralInfoLines = 9 + kMethodCount;

// The text lines of the statistics column, top to bottom.
std::array<std::string, kGeneralInfoLines> GeneralInfoLines(const GRAPHDATA& data);

// The page's primitives in drawing order; empty when the record holds no
// measurement (no contour array).
CPrimitiveList DrawGeneralPage(const GRAPHDATA& data, const PAGESOURCE& source);
