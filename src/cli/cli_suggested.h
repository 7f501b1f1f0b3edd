// --fit auto: the suggested scaling range of every measured method, as text
// rows, as the JSON report's "localDimension" and "suggested", and as the
// columns of --all.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/graph/graph_data.h"
#include "core/graph/method_table.h"
#include "core/numerics/scaling_range.h"

class CJsonWriter;

struct CSuggestedFit {
    const MeasuringMethod* method;
    SCALINGRANGE range;
    float fromPx = 0, toPx = 0; // the fitted range's ends in pixels, when there is a fit
};

// The suggested range of every measured method page, in page order.
std::vector<CSuggestedFit> SuggestFits(const GRAPHDATA& data, double minDecades);

// What --all keeps of a method's suggested range.
struct CAutoFit {
    std::optional<LINEFIT> fit;
    float fromPx = 0, toPx = 0;
};
CAutoFit AutoFitOf(const GRAPHDATA& data, int nPage, double minDecades);

// A step's size in pixels, as the reports print it.
float StepPixels(const GRAPHDATA& data, int32_t step);

void WriteSuggestedText(std::ostream& out, const GRAPHDATA& data, double minDecades);
// "localDimension" and "suggested", keys of the report's object.
void WriteSuggestedJson(CJsonWriter& j, const GRAPHDATA& data, double minDecades);
