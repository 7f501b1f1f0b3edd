// One measurement from the command line: load, check, analyse, save, report.
#pragma once

#include <cstdint>
#include <ostream>

#include "cli_options.h"
#include "core/analysis/analysis_params.h"

// Exit status: 0 measured, 1 nothing to measure, 2 input error. Every
// failure writes one line to `err`.
int RunMeasure(const CMeasureOptions& opts, std::ostream& out, std::ostream& err);

// The request for one particle of the image: the options' methods, limits
// and area, the seed at (seedX, stored row), the background the other value.
ANALYSISPARAMS MeasureRequest(const CMeasureOptions& opts, HGLOBAL hDib, int32_t seedX, int32_t storedRow,
                              int32_t particle);
