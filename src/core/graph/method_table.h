// The measuring methods, one description each: what every layer needs to
// know of a method, so that the driver, the pages, the writers and the
// menus go over this table instead of naming the methods one by one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/graph/graph_data.h"

// How a fitted slope becomes the fractal dimension.
enum class SlopeRule {
    oneMinusSlope, // length against step: FD = 1 - slope
    minusSlope     // count against step: FD = -slope
};

// Where the value axis of a method page starts and how it is ticked.
enum class ValueAxis {
    lengths, // half the range as margin, from 0.5 at least; a tick at every whole number
    counts,  // half the range as margin, from 0.5 at least; a tick at every power of ten
    areas    // a fifth of the range as margin, from 0 at least; a tick at every power of ten
};

struct MeasuringMethod {
    int page;                                             // its page, 1..; indexes the per-page fields
    const char* name;                                     // in reports: "box counting"
    const char* cliWord;                                  // --methods word, --all column prefix
    int32_t GRAPHDATA::*flag;                             // the record's flag
    std::optional<std::vector<float>> GRAPHDATA::*values; // the record's value array
    const char* flagName;                                 // the flag's name, a JSON report key
    const char* valuesKey;                                // the value array's JSON report key
    const char* columnTitle;                              // the text report's column
    int decimals;                                         // the text report's decimals
    const char* pageTitle;                                // above the plot
    const char* axisTitle;                                // beside the value axis
    ValueAxis valueAxis;
    SlopeRule slopeRule;
    int stage;                // the driver runs the methods in this order, from 0
    const char* generalLabel; // its line on the general page
    const char* menuText;     // its item in the desktop's menus
    // The suggested scaling range: the local dimension's window and how far
    // it may stray on a plateau (see core/numerics/scaling_range.h).
    double localWindowDecades;
    double plateauTolerance;
    double largestPlateauStep; // a share of the Feret diameter; 0: every step
};

inline constexpr int kMethodCount = 3;
// Page 0 is the general information page; each method has the next one.
inline constexpr int kPageCount = 1 + kMethodCount;
// The record's per-page fields have a slot for each page.
static_assert(sizeof GRAPHDATA::nLines / sizeof GRAPHDATA::nLines[0] == kPageCount);

// In page order. The graph stream's method arrays follow in this order too.
inline constexpr std::array<MeasuringMethod, kMethodCount> kMeasuringMethods = {{
    {1, "hybrid", "hybrid", &GRAPHDATA::bHybrid, &GRAPHDATA::pHybrid, "bHybrid", "hybrid", "hybrid", 6,
     "Perimeter vs Step", "P", ValueAxis::lengths, SlopeRule::oneMinusSlope, 0, "hybrid analysis",
     "&Hybrid Approach",
     // The walk's local slope jumps between neighbouring steps (each stride
     // ends on a contour point): a decade's window evens it out.
     1.0, 0.05, 0.0},
    {2, "box counting", "box", &GRAPHDATA::bBoxCount, &GRAPHDATA::pBoxes, "bBoxCount", "boxes", "boxes", 0,
     "Number vs Step", "N", ValueAxis::counts, SlopeRule::minusSlope, 2, "box counting analysis",
     "&Box Counting Approach",
     // A self-similar outline makes the count ripple with the logarithm of
     // its scale factor (0.4-0.6 decades for threefold to fourfold curves):
     // through half a decade's window a tenth to a half of that ripple
     // reaches the local slope, through a decade (two periods) under a
     // tenth. So the tolerance need only hold the drift: below the
     // outline's smallest feature its straight pieces pull the slope down,
     // near the particle's own size the boxes it shares with itself pull
     // it up. Above a quarter of the Feret diameter it covers a few dozen
     // boxes and the slope only climbs: those steps are left out.
     1.0, 0.065, 0.25},
    // The covering set runs before box counting, whose contour mark would
    // cover the particle it counts.
    {3, "covering set", "mass", &GRAPHDATA::bMass, &GRAPHDATA::pMass, "bMass", "mass", "covering set", 0,
     "Number vs Step", "N", ValueAxis::areas, SlopeRule::minusSlope, 1, "mass analysis",
     "&Covering Set Method",
     // The cover's local slope falls steadily from 2 as the boxes grow (the
     // outline's boxes weigh more): a plateau is held as tight as the walk's.
     0.5, 0.05, 0.0},
}};

// The method of a page; nullptr for the general page and pages out of range.
inline const MeasuringMethod* MethodOfPage(int page)
{
    return page >= 1 && page <= kMethodCount ? &kMeasuringMethods[size_t(page - 1)] : nullptr;
}

// The method of a --methods word; nullptr for any other word.
const MeasuringMethod* MethodOfWord(std::string_view word);

// The methods in the order the driver runs them.
const std::array<const MeasuringMethod*, kMethodCount>& MethodsInStageOrder();

// Its index in kMeasuringMethods (page - 1).
inline size_t MethodIndex(const MeasuringMethod& m) { return size_t(m.page - 1); }

// The method whose entry in a per-method array (in the order of
// kMeasuringMethods) is `value`; nullptr when none is.
template <typename T>
const MeasuringMethod* MethodWith(const std::array<T, kMethodCount>& perMethod, const T& value)
{
    for (size_t i = 0; i < perMethod.size(); ++i)
        if (perMethod[i] == value)
            return &kMeasuringMethods[i];
    return nullptr;
}
