// A page's primitives as a standalone SVG document.
#pragma once

#include <cstdint>
#include <string>

#include "core/render/primitives.h"

// The drawing on a canvas of `nWidth` x `nHeight` device units, one SVG
// unit each. Outside the sheet the canvas is left transparent.
std::string SvgDocument(const CPrimitiveList& prims, int32_t nWidth, int32_t nHeight);
