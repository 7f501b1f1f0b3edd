// The graph stream of one small measurement, for tests that compare two
// images by what they measure to.
#pragma once

#include <cstdint>
#include <vector>

#include "core/analysis/analysis_params.h"
#include "core/platform/global_memory.h"

// Every method, area on, limits 0, 0.5, 20 steps, seeded at column x of the
// stored row `row` with the given particle value; empty when the analysis
// refused. `contourPts`, when given, receives the contour's length.
std::vector<uint8_t> MeasureStream(HGLOBAL hDib, int32_t x, int32_t row, int32_t particle,
                                   int32_t* contourPts = nullptr);

// The request MeasureStream makes: every method, area on, limits 0, 0.5,
// 20 steps, seeded at column x of the stored row `row`.
ANALYSISPARAMS SmallMeasureRequest(HGLOBAL hDib, int32_t x, int32_t row, int32_t particle);
