// One measurement from the command line: load, check, analyse, save, report.
#pragma once

#include <ostream>

#include "cli_options.h"

// Exit status: 0 measured, 1 nothing to measure, 2 input error. Every
// failure writes one line to `err`.
int RunMeasure(const CMeasureOptions& opts, std::ostream& out, std::ostream& err);
