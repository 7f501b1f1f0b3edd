// Command-line options of zandry-measure.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "cli_fits.h"
#include "core/graph/method_table.h"
#include "core/image/pixel_budget.h"

struct CMeasureOptions {
    std::string imagePath;            // the first image
    std::vector<std::string> imagePaths; // every image, in the order given
    bool haveSeed = false;
    int32_t seedX = 0; // column from the left
    int32_t seedY = 0; // row from the top of the displayed image
    bool haveParticle = false;
    int32_t particle = 0;
    float minStep = 0.0f;
    float maxStep = 0.5f;
    int32_t steps = 50;
    // --methods: bit i for kMeasuringMethods[i]; all by default.
    std::bitset<kMethodCount> methods = std::bitset<kMethodCount>().set();
    bool computeArea = true;
    std::string outGra;
    enum Format { text, json, csv } format = text;
    bool haveFormat = false;
    // Every particle of every image (--all).
    bool all = false;
    int32_t minPixels = 10;
    // Threads: with --all, particles side by side; else the analysis of one
    // particle. 0: one per core (as many as the particle's size pays for).
    int32_t jobs = 0;
    // Images without colour indexes: the threshold level (-1: Otsu's),
    // whether particles are darker than it, and where to save the
    // two-valued image.
    bool haveThreshold = false;
    int32_t thresholdLevel = -1;
    bool darkParticles = false;
    std::string saveBinary;
    // Steps evenly spaced in the logarithm (--spacing log), and the grid
    // origins of the box methods (--grid-shifts).
    bool logSteps = false;
    int32_t gridShifts = 1;
    // Fitted lines and page drawings.
    std::vector<CFitRange> fits; // line 1, line 2
    // --fit auto: the suggested scaling range of every measured method, its
    // plateaus at least minDecades long. --all without --fit implies it.
    bool autoFit = false;
    double minDecades = 1.0;
    std::string svgPrefix;
    int32_t pageWidth = 1000;
    int32_t pageHeight = 700;
    // The memory budget every image is read under, in pixels (see
    // core/image/pixel_budget.h).
    uint64_t maxPixels = kDefaultMaxPixels;
    // --scale and --unit: lengths in a unit beside pixels, over the scale
    // the file states (core/image/file_scale.h).
    bool haveScale = false;
    double pxPerUnit = 0.0;
    std::string unit;
    bool haveUnit = false;
};

// The budget of --max-pixels, named so in its refusals.
CPixelBudget MeasureBudget(const CMeasureOptions& opts);

enum class ParseResult { ok, help, version, error };

// Fills `opts` from the arguments; on error `error` holds one line.
ParseResult ParseMeasureOptions(int argc, char** argv, CMeasureOptions* opts, std::string* error);

const char* MeasureUsage();
