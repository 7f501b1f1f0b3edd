// What an image view's settings ask of an analysis of all particles, as the
// options of zandry-measure --all --format csv: the same methods, limits,
// spacing, area, particle value and smallest particle, the suggested range
// of every method (as --all without --fit), the desktop's pixel limit and
// workers (see DesktopBatchWorkers), and
// a scale the user set (as --scale and --unit; without one, each image's
// file says).
#pragma once

#include <cstdint>
#include <string>

#include "cli_options.h"
#include "core/analysis/analysis_request.h"
#include "core/image/image_scale.h"

CMeasureOptions AllParticlesOptions(const CAnalysisSettings& settings, int32_t minPixels,
                                    const CImageScale* pChosenScale = nullptr);

// How many workers measure on a machine of `cores`: one fewer from four
// cores on, two fewer from eight.
int DesktopBatchWorkers(int cores);

// Both unknown, or the same pixels per unit of the same unit.
bool SameScale(const CImageScale& a, const CImageScale& b);

// The unit of the unit columns of a table whose first image has `scale`
// (empty: none), as --all decides it: a given scale's, else the image's.
std::string TableUnit(const CMeasureOptions& options, const CImageScale& scale);
// The table's header record, as --all begins it.
std::string TableHeader(const CMeasureOptions& options, const std::string& unit);
