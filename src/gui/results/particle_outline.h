// The outline of one particle of a results table: its contour as the
// analysis traces it from the row's seed, in image pixels for the image
// view (x from the left, y from the top, at pixel centres).
#pragma once

#include <QPolygonF>

#include "core/analysis/analysis_request.h"
#include "core/platform/global_memory.h"

struct CResultRow;

// Empty when the particle cannot be traced.
QPolygonF ParticleOutline(HGLOBAL hDib, int32_t height, const CAnalysisSettings& settings, const CResultRow& row);
