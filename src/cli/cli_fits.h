// Fitted lines from the command line: --fit FROM:TO on every measured
// method page, reported with the same four rows the pages draw.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/graph/graph_data.h"
#include "core/numerics/line_fit.h"

class CJsonWriter;

struct CFitRange {
    int32_t from; // step indices, from < to
    int32_t to;
};

// "FROM:TO", two step indices with FROM < TO; false with one line in `error`.
bool ParseFitRange(const std::string& text, CFitRange* range, std::string* error);

// Line 1 (and line 2 for a second range) over the ranges, as step indices,
// on every method page whose method was run.
void ApplyFits(const std::vector<CFitRange>& ranges, GRAPHDATA* data);

struct CPageFit {
    int page;
    int line;
    CFitRange range;
    std::optional<LINEFIT> fit;  // nothing when the page draws no line
    std::array<std::string, 4> rows; // rows 0..3 as the page draws them; empty without a fit
};

// The lines of every measured method page that has lines chosen, pages in
// order, line 1 before line 2.
std::vector<CPageFit> CollectFits(const GRAPHDATA& data);

// One line for a range that gives no line on some page, or empty.
std::string FitWarning(const GRAPHDATA& data);

void WriteFitsText(std::ostream& out, const GRAPHDATA& data);
void WriteFitsJson(CJsonWriter& j, const GRAPHDATA& data);
