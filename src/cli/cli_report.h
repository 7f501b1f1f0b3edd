// The reports zandry-measure prints on standard output.
#pragma once

#include <ostream>

#include "cli_options.h"
#include "core/graph/graph_data.h"
#include "core/image/image_scale.h"

struct CMeasuredImage {
    int32_t width;
    int32_t height;
    int32_t bitCount;
    int32_t colors;
    int32_t particle; // the particle value measured
    // Where the walk started: the particle's own seed, x from the left and
    // y from the top as displayed; -1 when unknown.
    int32_t traceSeedX = -1;
    int32_t traceSeedY = -1;
    // The contour's box: its left column and top row as displayed.
    int32_t boxLeft = 0;
    int32_t boxTop = 0;
    // Set when the image went through a threshold.
    bool thresholded = false;
    uint32_t level = 0;
    uint32_t maxValue = 255;
    bool otsu = false;
    bool darkParticles = false;
    // Lengths in a unit beside pixels, when known: given by --scale, or
    // stated by the file.
    CImageScale scale;
    bool scaleGiven = false;
};

void WriteTextReport(std::ostream& out, const CMeasureOptions& opts, const CMeasuredImage& image,
                     const GRAPHDATA& data);
void WriteJsonReport(std::ostream& out, const CMeasureOptions& opts, const CMeasuredImage& image,
                     const GRAPHDATA& data);
