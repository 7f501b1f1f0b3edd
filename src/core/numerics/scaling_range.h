// The scaling range a careful analyst would fit on a method page, found
// without anyone picking it: the longest stretch of steps where the local
// dimension stays flat, at least a given number of decades long, with the
// other plateaus found beside it (a crossover the user must see).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/graph/graph_data.h"
#include "core/numerics/line_fit.h"

struct SCALINGRULE {
    double windowDecades; // the local dimension's window
    double tolerance;     // on a plateau the local dimension stays within +- this of its middle
    double minDecades;    // the shortest plateau, in decades of step
    double largestStep = 0; // steps above this share of the Feret diameter are left out; 0: none
};

// The rule of a method page: its window, tolerance and largest step from
// the method table, plateaus of at least `minDecades`.
SCALINGRULE ScalingRuleOf(int nPage, double minDecades = 1.0);

struct PLATEAU {
    int32_t nFrom; // step indices, nFrom < nTo
    int32_t nTo;
    float fFD; // the fit over them
};

struct SCALINGRANGE {
    // The fit over the longest plateau; nothing when no stretch qualifies
    // ("no scaling range").
    std::optional<LINEFIT> fit;
    // Every plateau found, in step order; the fitted one among them.
    std::vector<PLATEAU> plateaus;
    // The local dimension at each step, as the plateaus were found on it;
    // empty above the rule's largest step.
    std::vector<std::optional<double>> localDimension;
};

// Whether the page's steps span enough for a plateau: the rule's window and
// its shortest plateau together. Two logarithms, where the search takes two
// per step.
bool ScalingRangePossible(const GRAPHDATA& data, int nPage, const SCALINGRULE& rule);

// The suggested range of page `nPage` (a method page with its values; else
// nothing found).
SCALINGRANGE SuggestScalingRange(const GRAPHDATA& data, int nPage, const SCALINGRULE& rule);
inline SCALINGRANGE SuggestScalingRange(const GRAPHDATA& data, int nPage)
{
    return SuggestScalingRange(data, nPage, ScalingRuleOf(nPage));
}
