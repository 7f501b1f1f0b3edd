// The local dimension of a method page: at each step, the least-squares
// slope of the log-log points within a window of fixed width around it,
// turned into a dimension by the method's slope rule.
#pragma once

#include <optional>
#include <vector>

#include "core/graph/graph_data.h"

// The local dimension at each step of page `nPage`, over the points whose
// ln(step) lies within half of `windowDecades` decades of the step's own;
// nothing at the ends, where the window reaches past the first or the last
// step, and where it holds fewer than three points. Empty when the page has
// no points.
std::vector<std::optional<double>> LocalDimensions(const GRAPHDATA& data, int nPage, double windowDecades);
