/*
 * Picks the scale a run uses, the given one before the file's, and formats lengths for reading.
 */
#include "cli_units.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

CImageScale ScaleOfRun(const CMeasureOptions& opts, const CImageScale& fileScale)
{
    if (!opts.haveScale)
        return fileScale;
    CImageScale given;
    given.pxPerUnit = opts.pxPerUnit;
    given.unit = opts.unit;
    return given;
}

std::string ReadableUnitNumber(double value)
{
    const double magnitude = std::fabs(value);
    int decimals = 0;
    // 56.09 has a logarithm that floors to 1, giving 2 decimals. Zero is kept out because its
    // logarithm is minus infinity.
    if (magnitude > 0.0 && magnitude < 1000.0)
        decimals = std::min(24, 3 - int(std::floor(std::log10(magnitude))));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}
