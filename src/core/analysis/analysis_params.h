// One analysis request: the image's block and what to measure on it, a
// handle followed by thirteen 32-bit fields. The request is never stored: the
// record keeps the steps a request made, whatever their spacing.
#pragma once

#include <array>
#include <cstdint>

#include "core/graph/method_table.h"
#include "core/platform/global_memory.h"

struct ANALYSISPARAMS {
    HGLOBAL hDibBlock;        // the image document's block; only read
    int32_t bHybrid;          // run the hybrid (yardstick) method
    int32_t bBoxCount;        // run box counting
    int32_t bMass;            // run the covering set method
    float fMinStep;           // smallest yardstick, fraction of the Feret diameter
    float fMaxStep;           // largest yardstick, fraction of the Feret diameter
    int32_t nSteps;           // requested number of steps
    int32_t nSeedX;           // column of the clicked pixel
    int32_t nSeedY;           // stored row of the clicked pixel (0 = bottom row)
    int32_t nParticleColor;   // pixel value of the particle
    int32_t nBackgroundColor; // carried along; no stage reads it
    int32_t bComputeArea;     // count the particle's pixels (the covering set then uses the fill)
    int32_t bLogSteps;        // steps evenly spaced in the logarithm rather than in pixels
    int32_t nGridShifts;      // box methods: the smallest count over this many grid origins (0, 1: one grid)
};

// The request's flag of each method, in the order of kMeasuringMethods.
inline constexpr std::array<int32_t ANALYSISPARAMS::*, kMethodCount> kRequestFlags = {
    &ANALYSISPARAMS::bHybrid, &ANALYSISPARAMS::bBoxCount, &ANALYSISPARAMS::bMass};

inline int32_t ANALYSISPARAMS::*RequestFlag(const MeasuringMethod& m) { return kRequestFlags[MethodIndex(m)]; }
