// Command-line options of zandry-measure.
#pragma once

#include <cstdint>
#include <string>

struct CMeasureOptions {
    std::string imagePath;
    bool haveSeed = false;
    int32_t seedX = 0; // column from the left
    int32_t seedY = 0; // row from the top of the displayed image
    bool haveParticle = false;
    int32_t particle = 0;
    float minStep = 0.0f;
    float maxStep = 0.5f;
    int32_t steps = 50;
    bool hybrid = true;
    bool boxCount = true;
    bool mass = true;
    bool computeArea = true;
    std::string outGra;
    enum Format { text, json } format = text;
};

enum class ParseResult { ok, help, version, error };

// Fills `opts` from the arguments; on error `error` holds one line.
ParseResult ParseMeasureOptions(int argc, char** argv, CMeasureOptions* opts, std::string* error);

const char* MeasureUsage();
