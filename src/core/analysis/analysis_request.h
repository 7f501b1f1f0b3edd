// What the front ends ask of one analysis, apart from where: the settings
// they keep (the command line's options, an image view's choices), and the
// request they make with an image and a seed pixel.
#pragma once

#include <array>
#include <cstdint>

#include "core/analysis/analysis_params.h"
#include "core/graph/method_table.h"
#include "core/platform/global_memory.h"

struct CAnalysisSettings {
    std::array<bool, kMethodCount> methods{}; // in the order of kMeasuringMethods
    float minStep = 0.0f;                     // fractions of the Feret diameter
    float maxStep = 0.0f;
    int32_t steps = 0;
    int32_t particle = 0;   // the particle's pixel value
    int32_t background = 0; // carried into the request
    bool computeArea = false;
    bool logSteps = false;  // steps spaced evenly in the logarithm
    int32_t gridShifts = 1; // grid origins the box methods take the least count over
};

// The request for the particle that holds the pixel at column seedX of
// stored row storedRow (0 = bottom) of the image block.
ANALYSISPARAMS AnalysisRequest(const CAnalysisSettings& settings, HGLOBAL hDib, int32_t seedX, int32_t storedRow);
