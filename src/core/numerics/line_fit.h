// Least-squares lines over a run of a method page's log-log points.
#pragma once

#include <cstdint>
#include <optional>

#include "core/graph/graph_data.h"

struct LINEFIT {
    int32_t nFrom;   // first step index of the run
    int32_t nTo;     // last step index, > nFrom
    int32_t nPoints; // nTo - nFrom + 1
    float fSlope;
    float fIntercept;
    float fR;   // not-a-number when every y of the run is equal
    float fErr; // error figure of fFD
    float fFD;
};

struct LOGPOINT {
    double x;
    double y;
};

// The number of points page `nPage` can plot: the length of its steps and
// values as the record's accessors give them (0 when either is absent).
int32_t PageStepCount(const GRAPHDATA& data, int nPage);

// The line's two ends, stored in the record's per-page slots.
int32_t& LineFrom(GRAPHDATA& data, int nPage, int nLine);
int32_t& LineTo(GRAPHDATA& data, int nPage, int nLine);
int32_t LineFrom(const GRAPHDATA& data, int nPage, int nLine);
int32_t LineTo(const GRAPHDATA& data, int nPage, int nLine);

// Fits line 1 or 2 of a method page. Nothing when the page has no lines, or the
// line's ends are not two step indices inside the page's points in
// increasing order.
std::optional<LINEFIT> FitLine(const GRAPHDATA& data, int nPage, int nLine);

// The same fit over the steps from ... to of a method page, whatever its
// lines; nothing unless 0 <= from < to < the page's point count.
std::optional<LINEFIT> FitRun(const GRAPHDATA& data, int nPage, int32_t from, int32_t to);

// The same fit over n >= 2 log-log points (x ascending) of page nPage's
// method; nFrom 0 and nTo n - 1.
LINEFIT FitPoints(const double* xs, const double* ys, int32_t n, int nPage);

// The drawn segment's ends in log-log coordinates: the fitted line at the
// first and last step of the run.
void LineEndPoints(const GRAPHDATA& data, const LINEFIT& fit, LOGPOINT* pFrom, LOGPOINT* pTo);

// The fractal dimension a fitted slope gives on a method page, by its
// method's slope rule: 1 - slope for a length plot, -slope for a count plot.
float FractalDimension(int nPage, float fSlope);
