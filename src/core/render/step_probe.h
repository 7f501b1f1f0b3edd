// What lies under the pointer on a method page: the nearest step by x, as
// the page places its marks, and the step a click there would set.
#pragma once

#include <cstdint>
#include <optional>

#include "core/graph/graph_data.h"
#include "core/render/page_frame.h"

struct STEPPROBE {
    int32_t nStep;      // nearest step by device x
    float fFraction;    // its size, a fraction of the Feret diameter
    double dPixels;     // its size in pixels
    float fValue;       // the page's value at it
    int32_t nClickStep; // the step a click at this x sets as a line end
};

// The probe at device point (x, y) of a method page laid out for `source`;
// nothing when the page draws no plot, its steps have no x scale, or the
// point lies outside the plot (the rectangle the two axes span).
std::optional<STEPPROBE> ProbeMethodPage(const GRAPHDATA& data, int nPage, const PAGESOURCE& source, int32_t x,
                                         int32_t y);
