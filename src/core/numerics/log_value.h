// The logarithm the method pages and their fits take of a plotted value.
#pragma once

#include <cmath>

// Natural logarithm of a plotted value; a value of exactly 0 counts as 1.
inline double LogOrZero(float v)
{
    return v == 0.0f ? 0.0 : std::log(static_cast<double>(v));
}
