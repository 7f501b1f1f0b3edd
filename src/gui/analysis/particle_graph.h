// One particle measured into a new graph document, as a click on it does:
// the stage progress display and the wait cursor while the analysis runs,
// the record handed to a new untitled document of the graph template, and a
// particle that cannot be measured refused in a message box that says why.
#pragma once

#include <QString>
#include <cstdint>

#include "core/analysis/analysis_params.h"
#include "core/image/image_scale.h"

class CDocTemplate;
class CGraphDoc;

struct CMeasuredParticle {
    CGraphDoc* pGraph = nullptr; // null: refused, or no document could be made
    // The particle's box in stored rows, when it was measured.
    int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// The graph document keeps the image's scale and name (`sourceImage`, what
// its printed sheets name as the image measured).
CMeasuredParticle MeasureIntoGraph(const ANALYSISPARAMS& params, CDocTemplate* pGraphTemplate,
                                   const CImageScale& scale, const QString& sourceImage);
