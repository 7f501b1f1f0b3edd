// The Python Measurement: one measurement record, and where its particle
// lies in the image it was measured on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <pybind11/pybind11.h>

#include "cli_suggested.h"
#include "core/graph/graph_data.h"

struct CPyMeasurement {
    GRAPHDATA data{};
    // The contour's box in the image, left column and top row; a record
    // read from a file has no image, and its box is put at 0, 0.
    int32_t left = 0;
    int32_t top = 0;
    bool placed = false;
    // The suggested ranges, found when first asked for.
    std::optional<std::vector<CSuggestedFit>> suggested;

    CPyMeasurement() { GraphDataInit(&data); }
    const std::vector<CSuggestedFit>& Suggested();
};

// Defines the class Measurement and load() in the module.
void DefineMeasurement(pybind11::module_& m);

// Raises OSError with the line, holding the interpreter.
[[noreturn]] void RaiseOSError(const std::string& line);
