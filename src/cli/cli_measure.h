// One measurement from the command line: load, check, analyse, save, report.
#pragma once

#include <cstdint>
#include <ostream>

#include "cli_options.h"
#include "core/analysis/analysis_request.h"

// Exit status: 0 measured, 1 nothing to measure, 2 input error. Every
// failure writes one line to `err`.
int RunMeasure(const CMeasureOptions& opts, std::ostream& out, std::ostream& err);

// What the options ask of every particle (AnalysisRequest makes the request
// with the seed): their methods, limits and area; the background the other
// value of the two.
CAnalysisSettings MeasureSettings(const CMeasureOptions& opts, int32_t particle);
