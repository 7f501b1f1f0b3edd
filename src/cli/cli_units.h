// Lengths in the image's unit beside pixels: which scale a run uses, and how
// its numbers read.
#pragma once

#include <string>

#include "cli_options.h"
#include "core/image/image_scale.h"

// --scale/--unit when given, else what the file states (unknown when it
// states none).
CImageScale ScaleOfRun(const CMeasureOptions& opts, const CImageScale& fileScale);

// A length or area in the unit for a reader: about four significant digits,
// never an exponent ("56.09", "1235", "0.0123").
std::string ReadableUnitNumber(double value);
