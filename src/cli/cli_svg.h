// --svg PREFIX: the graph's pages drawn as SVG files.
#pragma once

#include <cstdint>
#include <string>

#include "core/graph/graph_data.h"

// "W,H", each 100 to 20000 pixels; false with one line in `error`.
bool ParsePageSize(const std::string& text, int32_t* width, int32_t* height, std::string* error);

// Writes PREFIX-0.svg (general information) and PREFIX-p.svg for every
// measured method page p, each page as the view of a W x H window draws
// it. False with one line in `error` when a file cannot be written; a file
// already there is replaced only by a complete one.
bool WriteSvgPages(const std::string& prefix, int32_t width, int32_t height, GRAPHDATA* data, std::string* error);
