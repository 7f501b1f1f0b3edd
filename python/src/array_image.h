// A numpy array as the analysis measures it: rows from the top, any strides.
// Two-valued arrays are measured by their values (bool: True 255, False 0);
// any other goes through the threshold of an image without colour indexes.
#pragma once

#include <string>

#include <pybind11/numpy.h>

#include "cli_options.h"
#include "core/image/measurable_image.h"

// Raises TypeError for a dtype other than uint8, uint16 or bool and
// ValueError for an array that is not 2-D or is empty. The block and its
// verdict in *pImage; else the tool's line for a refusal (empty when read).
// `thresholdAsked`: a two-valued array goes through the threshold too.
std::string LoadArrayImage(const pybind11::array& array, const std::string& name, const CMeasureOptions& opts,
                           bool thresholdAsked, CMeasurableImage* pImage);
