// measure_all: the batch of --all with a sink that keeps the table as
// columns, from the very CSV fields --all writes.
#pragma once

#include <string>
#include <vector>

#include <pybind11/pybind11.h>

#include "batch_run.h"
#include "cli_options.h"

// Measures the images (paths read by the batch, or blocks already made)
// and returns the columns named as --all's CSV header, rows in its order;
// the file column holds the images' `names`.
// Raises ValueError or OSError with the tool's lines when an image fails,
// KeyboardInterrupt when interrupted.
pybind11::dict MeasureBatch(const CMeasureOptions& opts, std::vector<CBatchImage> images,
                             const std::vector<std::string>& names);
