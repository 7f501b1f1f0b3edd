// One measurement from the command line: load, check, analyse, save, report.
#pragma once

#include <cstdint>
#include <ostream>

#include <string>

#include "cli_options.h"
#include "cli_report.h"
#include "core/analysis/analysis_request.h"
#include "core/graph/graph_data.h"
#include "core/image/measurable_image.h"

// Exit status: 0 measured, 1 nothing to measure, 2 input error. Every
// failure writes one line to `err`.
int RunMeasure(const CMeasureOptions& opts, std::ostream& out, std::ostream& err);

// What the options ask of every particle (AnalysisRequest makes the request
// with the seed): their methods, limits and area; the background the other
// value of the two.
CAnalysisSettings MeasureSettings(const CMeasureOptions& opts, int32_t particle);

// The seed's particle of an image read by LoadMeasurableImage, measured as
// --seed measures it: the seed checked against the image, the analysis, and
// the lines of --fit applied. The block is taken from `loaded`. 0 measured;
// else the exit status, with the one line that says why in *pError.
int MeasureParticle(const CMeasureOptions& opts, const std::string& path, CMeasurableImage& loaded,
                    CMeasuredImage* pImage, GRAPHDATA* pData, std::string* pError);

// Saves the record as a graph file, replacing `path` only once it is
// whole; empty on success, else the one line that says why.
std::string WriteGraphFile(const GRAPHDATA& data, const std::string& path);
