// Conversions shared by the page layouts.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/numerics/log_value.h"

// Device coordinates stay within this bound, so that a handful of them can
// be added without overflowing 32 bits; anything beyond lies far off the
// page anyway.
constexpr int32_t kCoordLimit = 1 << 28;

// Truncation toward zero, clamped to the coordinate bound; not-a-number
// gives 0. Callers that must not draw an undefined point test it first.
inline int32_t TruncCoord(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= kCoordLimit)
        return kCoordLimit;
    if (v <= -kCoordLimit)
        return -kCoordLimit;
    return static_cast<int32_t>(v);
}

inline bool InCoordRange(double v)
{
    return std::isfinite(v) && v < kCoordLimit && v > -kCoordLimit;
}
