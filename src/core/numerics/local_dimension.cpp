/*
 * Estimates a fractal dimension around each point of a log-log plot by fitting a line to the
 * points in a window centred on it. PagePoints turns a page's record into log arrays, and the
 * first LocalDimensions passes them with the method's slope rule to the second, which does the
 * work. Running sums make each window's fit a few subtractions, so the x values must be ascending.
 */
#include "core/numerics/local_dimension.h"

#include <cmath>

#include "core/graph/method_table.h"
#include "core/numerics/line_fit.h"
#include "core/numerics/log_value.h"

bool PagePoints(const GRAPHDATA& data, int nPage, std::vector<double>* xs, std::vector<double>* ys)
{
    xs->clear();
    ys->clear();
    const int32_t n = MethodOfPage(nPage) ? PageStepCount(data, nPage) : 0;
    if (n <= 0)
        return false;
    const std::vector<float>& steps = *data.pSteps;
    const std::vector<float>& values = *GraphPageValues(data, nPage);
    xs->resize(size_t(n));
    ys->resize(size_t(n));
    for (size_t k = 0; k < size_t(n); ++k) {
        (*xs)[k] = std::log(double(steps[k]));
        (*ys)[k] = LogOrZero(values[k]);
    }
    return true;
}

std::vector<std::optional<double>> LocalDimensions(const GRAPHDATA& data, int nPage, double windowDecades)
{
    std::vector<double> xs, ys;
    if (!PagePoints(data, nPage, &xs, &ys))
        return {};
    return LocalDimensions(xs, ys, MethodOfPage(nPage)->slopeRule, windowDecades);
}

std::vector<std::optional<double>> LocalDimensions(const std::vector<double>& xs, const std::vector<double>& ys,
                                                   SlopeRule rule, double windowDecades)
{
    const size_t count = xs.size();
    std::vector<std::optional<double>> local(count);
    // Written as a negation so that a NaN window is refused too; the result still has one empty
    // entry per point.
    if (count < 3 || ys.size() != count || !(windowDecades > 0))
        return local;
    const int32_t n = int32_t(count);
    // Sums over 0 ... k - 1, x taken from the first point so that the sums
    // stay small against their differences.
    std::vector<double> sx(size_t(n) + 1, 0.0), sy(sx), sxx(sx), sxy(sx);
    for (size_t k = 0; k < size_t(n); ++k) {
        const double x = xs[k] - xs[0], y = ys[k];
        sx[k + 1] = sx[k] + x;
        sy[k + 1] = sy[k] + y;
        sxx[k + 1] = sxx[k] + x * x;
        sxy[k + 1] = sxy[k] + x * y;
    }
    // The x values are natural logarithms, so a window of 1 decade spans about 2.303 and half is
    // about 1.151.
    const double half = windowDecades * std::log(10.0) / 2;
    // Steps a single-precision rounding apart from the window's edge count
    // as inside it.
    const double slack = 1e-6;
    size_t lo = 0, hi = 0;
    for (size_t k = 0; k < size_t(n); ++k) {
        // A window reaching past either end of the data gives no value, rather than a lopsided
        // fit.
        if (xs[k] - half < xs[0] - slack || xs[k] + half > xs[size_t(n) - 1] + slack)
            continue;
        // Both edges only move forward as k grows, so all windows together cost one pass.
        while (xs[lo] < xs[k] - half - slack)
            ++lo;
        if (hi < k)
            hi = k;
        while (hi + 1 < size_t(n) && xs[hi + 1] <= xs[k] + half + slack)
            ++hi;
        const double m = double(hi - lo + 1);
        if (m < 3)
            continue;
        const double Sx = sx[hi + 1] - sx[lo], Sy = sy[hi + 1] - sy[lo];
        // Sums about the window's mean: for x = 0, 1, 2 and y = 0, -1, -2, Sxx = 5 - 9 / 3 = 2 and
        // Sxy = -5 + 9 / 3 = -2, slope -1.
        const double Sxx = sxx[hi + 1] - sxx[lo] - Sx * Sx / m;
        const double Sxy = sxy[hi + 1] - sxy[lo] - Sx * Sy / m;
        if (!(Sxx > 0))
            continue;
        const double slope = Sxy / Sxx;
        local[k] = rule == SlopeRule::oneMinusSlope ? 1 - slope : -slope;
    }
    return local;
}
