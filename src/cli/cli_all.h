// zandry-measure IMAGE... --all: every particle of every image, measured in
// parallel, into one table in a fixed order.
#pragma once

#include <ostream>

#include "cli_options.h"

// Exit status: 0 every image measured, 1 no particle found at all, 2 an
// image failed (one line on `err` each; the others are still measured).
// `showProgress` puts a progress line on `err`.
int RunAll(const CMeasureOptions& opts, std::ostream& out, std::ostream& err, bool showProgress);
