#include "core/numerics/line_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/graph/method_table.h"
#include "core/numerics/log_value.h"

namespace {

// A page outside the table falls back to slot 0, so the accessors below can return a reference for
// whatever page they are given.
int SlotIndex(int nPage)
{
    return (nPage >= 0 && nPage < kPageCount) ? nPage : 0;
}

} // namespace

int32_t PageStepCount(const GRAPHDATA& data, int nPage)
{
    // Values and steps of a record are equally long, or read as absent.
    return GraphPageValues(data, nPage) ? static_cast<int32_t>(GraphSteps(data).size()) : 0;
}

int32_t& LineFrom(GRAPHDATA& data, int nPage, int nLine)
{
    const int p = SlotIndex(nPage);
    return nLine == 2 ? data.xLine2From[p] : data.xLine1From[p];
}

int32_t& LineTo(GRAPHDATA& data, int nPage, int nLine)
{
    const int p = SlotIndex(nPage);
    return nLine == 2 ? data.xLine2To[p] : data.xLine1To[p];
}

int32_t LineFrom(const GRAPHDATA& data, int nPage, int nLine)
{
    // The cast selects the overload that returns a reference, which is only read here; without it
    // the call would resolve to this function again.
    return LineFrom(const_cast<GRAPHDATA&>(data), nPage, nLine);
}

int32_t LineTo(const GRAPHDATA& data, int nPage, int nLine)
{
    return LineTo(const_cast<GRAPHDATA&>(data), nPage, nLine);
}

std::optional<LINEFIT> FitLine(const GRAPHDATA& data, int nPage, int nLine)
{
    // The method check comes first because nPage then indexes nLines directly, without SlotIndex.
    if (!MethodOfPage(nPage) || (nLine != 1 && nLine != 2) || data.nLines[nPage] == 0)
        return std::nullopt;
    return FitRun(data, nPage, LineFrom(data, nPage, nLine), LineTo(data, nPage, nLine));
}

std::optional<LINEFIT> FitRun(const GRAPHDATA& data, int nPage, int32_t from, int32_t to)
{
    const int32_t count = MethodOfPage(nPage) ? PageStepCount(data, nPage) : 0;
    // A count of 0 fails here for whatever ends are given, so the pointers below are dereferenced
    // only when there are points. A run of one point is refused too, which keeps n - 1 in
    // FitPoints above zero.
    if (from < 0 || to >= count || from >= to)
        return std::nullopt;

    const std::vector<float>& steps = *data.pSteps;
    const std::vector<float>& values = *GraphPageValues(data, nPage);
    const int32_t n = to - from + 1;

    std::vector<double> xs(static_cast<size_t>(n));
    std::vector<double> ys(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
        xs[k] = std::log(static_cast<double>(steps[from + k]));
        ys[k] = LogOrZero(values[from + k]);
    }
    LINEFIT fit = FitPoints(xs.data(), ys.data(), n, nPage);
    fit.nFrom = from;
    fit.nTo = to;
    return fit;
}

LINEFIT FitPoints(const double* xs, const double* ys, int32_t n, int nPage)
{
    bool flat = true;
    for (int32_t k = 0; k < n; ++k)
        flat = flat && ys[k] == ys[0];

    double sumX = 0.0;
    double sumY = 0.0;
    for (int32_t k = 0; k < n; ++k) {
        sumX += xs[k];
        sumY += ys[k];
    }
    const double mx = sumX / n;
    // Equal y values give a horizontal line; their mean is taken as the
    // value itself, so that rounding in the sum cannot fake a slope.
    const double my = flat ? ys[0] : sumY / n;

    double sxy = 0.0;
    double sxx = 0.0;
    double syy = 0.0;
    for (int32_t k = 0; k < n; ++k) {
        const double dx = static_cast<float>(xs[k] - mx);
        const double dy = ys[k] - my;
        sxy += dx * dy;
        sxx += dx * dx;
        syy += dy * dy;
    }
    // The divisor n - 1 cancels out of the slope and fR, but varx also enters fErr by itself.
    const double cov = sxy / (n - 1);
    const double varx = sxx / (n - 1);
    const double vary = syy / (n - 1);

    LINEFIT fit{};
    fit.nFrom = 0;
    fit.nTo = n - 1;
    fit.nPoints = n;
    fit.fSlope = static_cast<float>(cov / varx);
    // The line passes through the mean point. For (0, 0), (1, -1), (2, -2): mx = 1, my = -1, cov =
    // -1, varx = 1, so the slope is -1 and the intercept 0.
    fit.fIntercept = static_cast<float>(my - (cov * mx) / varx);
    fit.fR = flat ? std::numeric_limits<float>::quiet_NaN()
                  : static_cast<float>(cov / std::sqrt(varx * vary));

    double s = 0.0;
    for (int32_t k = 0; k < n; ++k) {
        // Residuals are taken from the slope and intercept already rounded to float, the line
        // callers get.
        const double r = ys[k] - (static_cast<double>(fit.fSlope) * xs[k] + fit.fIntercept);
        s += r * r;
    }
    // With two points n - 2 would be a zero divisor, so the plain root of the squared residuals is
    // used.
    fit.fErr = static_cast<float>(n > 2 ? std::sqrt(s / ((n - 2) * varx)) : std::sqrt(s));
    fit.fFD = FractalDimension(nPage, fit.fSlope);
    return fit;
}

void LineEndPoints(const GRAPHDATA& data, const LINEFIT& fit, LOGPOINT* pFrom, LOGPOINT* pTo)
{
    // An index outside the steps gives a NaN x, which carries through to y.
    auto at = [&](int32_t i) {
        const bool inside = data.pSteps && i >= 0 && static_cast<size_t>(i) < data.pSteps->size();
        const double x = inside ? std::log(static_cast<double>((*data.pSteps)[i]))
                                : std::numeric_limits<double>::quiet_NaN();
        return LOGPOINT{x, static_cast<double>(fit.fSlope) * x + fit.fIntercept};
    };
    *pFrom = at(fit.nFrom);
    *pTo = at(fit.nTo);
}

float FractalDimension(int nPage, float fSlope)
{
    const MeasuringMethod* m = MethodOfPage(nPage);
    return m && m->slopeRule == SlopeRule::oneMinusSlope ? static_cast<float>(1.0 - fSlope) : -fSlope;
}
