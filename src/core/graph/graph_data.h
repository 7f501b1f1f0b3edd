// The measurement record of one analysed particle.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct CONTOURPOINT {
    int32_t x;
    int32_t y;
};

// Fields up to xLine2To are 32 consecutive 32-bit words; the graph stream
// copies the first 74 bytes of that sequence. An array is "absent" when the
// optional is empty, "present" (possibly with zero elements) otherwise.
struct GRAPHDATA {
    int32_t bHybrid;
    int32_t bBoxCount;
    int32_t bMass;
    int32_t nContourPts;
    int32_t nWidth;
    int32_t nHeight;
    int32_t lPerimeter;
    int32_t lParticlePts;
    float fMinStep;
    float fMaxStep;
    int32_t nSteps;
    int32_t nFeret;
    int32_t nLines[4];
    int32_t xLine1From[4];
    int32_t xLine1To[4];
    int32_t xLine2From[4];
    int32_t xLine2To[4];

    std::optional<std::vector<CONTOURPOINT>> pContour;
    std::optional<std::vector<float>> pSteps;
    std::optional<std::vector<float>> pHybrid;
    std::optional<std::vector<float>> pBoxes;
    std::optional<std::vector<float>> pMass;
};

// Every numeric field 0, every array absent.
void GraphDataInit(GRAPHDATA* pData);
// Releases the arrays (they become absent); numeric fields stay.
void GraphDataFree(GRAPHDATA* pData);

// A record holds a measurement when its contour array is present.
inline bool GraphHoldsMeasurement(const GRAPHDATA& data) { return data.pContour.has_value(); }

// Counts and arrays agree: no count is negative, a present contour holds
// nContourPts points, and the present step and method arrays nSteps values
// each. The stream reader, the analysis and the graph document (taking a
// result, pasting) make and keep only such records.
bool GraphDataConsistent(const GRAPHDATA& data);

// How every reader reaches a record's arrays: each with its own length,
// empty when absent. A record that breaks the rule above (only one made by
// hand can) reads as having no arrays at all, so no count is ever trusted
// for an index.
const std::vector<CONTOURPOINT>& GraphContour(const GRAPHDATA& data);
const std::vector<float>& GraphSteps(const GRAPHDATA& data);
// The value array a method page plots (the page's method in
// kMeasuringMethods), as above; nullptr when the page has none or it is absent.
const std::vector<float>* GraphPageValues(const GRAPHDATA& data, int nPage);
// Whether the page's method flag is set (page 0 never).
bool GraphPageMeasured(const GRAPHDATA& data, int nPage);
