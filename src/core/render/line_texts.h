// The four text rows drawn with a fitted line.
#pragma once

#include <array>
#include <string>

#include "core/numerics/line_fit.h"
#include "core/render/primitives.h"

struct TEXTROW {
    std::string text; // UTF-8
    RGBCOLOR colour;
};

// Row 0 "FD = x ± e", row 1 "R = r", row 2 "Y = sX + b" in black, row 3
// "LINE 1" or "LINE 2" in the line's colour.
std::array<TEXTROW, 4> LineTexts(const LINEFIT& fit, int nPage, int nLine);

// Line 1 red, line 2 blue.
RGBCOLOR LineColour(int nLine);
