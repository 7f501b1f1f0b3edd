// What a call asks, as the command line's options: the package passes the
// words zandry-measure would be given, so that every default, correction
// and refusal is the tool's own.
#pragma once

#include <string>
#include <vector>

#include "cli_options.h"

// The options of `words` (as after the program's name); ValueError with the
// tool's line when they are refused.
CMeasureOptions RequestOptions(const std::vector<std::string>& words);
