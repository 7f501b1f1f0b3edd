// The local dimension of a method page: at each step, the least-squares
// slope of the log-log points within a window of fixed width around it,
// turned into a dimension by the method's slope rule.
#pragma once

#include <optional>
#include <vector>

#include "core/graph/graph_data.h"
#include "core/graph/method_table.h"

// The local dimension at each step of page `nPage`, over the points whose
// ln(step) lies within half of `windowDecades` decades of the step's own;
// nothing at the ends, where the window reaches past the first or the last
// step, and where it holds fewer than three points. Empty when the page has
// no points.
std::vector<std::optional<double>> LocalDimensions(const GRAPHDATA& data, int nPage, double windowDecades);

// The same over log-log points xs (ascending), ys, with the slope rule of
// the page's method.
std::vector<std::optional<double>> LocalDimensions(const std::vector<double>& xs, const std::vector<double>& ys,
                                                   SlopeRule rule, double windowDecades);

// The log-log points of a method page (ln step, ln value or 0), as its fits
// take them; false, with nothing, when the page has no points.
bool PagePoints(const GRAPHDATA& data, int nPage, std::vector<double>* xs, std::vector<double>* ys);
