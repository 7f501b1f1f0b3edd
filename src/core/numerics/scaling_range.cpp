#include "core/numerics/scaling_range.h"

#include <cmath>
#include <deque>

#include "core/graph/method_table.h"
#include "core/numerics/local_dimension.h"

namespace {

struct Stretch {
    size_t from, to;
};

// The longest stretch (in ln step) of steps a ... b whose local dimensions
// are all present and lie within 2 tol of each other; the earlier of two
// equally long ones. Nothing when none reaches minSpan. A stretch flat from
// step i is flat from i + 1 as far, so its end only moves on: the window
// slides once over the steps, its largest and smallest value kept in
// queues.
std::optional<Stretch> LongestFlat(const std::vector<double>& xs, const std::vector<std::optional<double>>& d,
                                   size_t a, size_t b, double tol, double minSpan)
{
    std::optional<Stretch> best;
    double bestSpan = -1;
    std::deque<size_t> high, low; // indices of falling maxima, rising minima
    size_t end = a;               // the window is i ... end - 1
    for (size_t i = a; i <= b; ++i) {
        if (!d[i])
            continue; // no window holds it: end <= i
        if (end <= i) {
            end = i;
            high.clear();
            low.clear();
        }
        while (end <= b && d[end]) {
            const double v = *d[end];
            const double hi = high.empty() ? v : std::fmax(*d[high.front()], v);
            const double lo = low.empty() ? v : std::fmin(*d[low.front()], v);
            if (hi - lo > 2 * tol)
                break;
            while (!high.empty() && *d[high.back()] <= v)
                high.pop_back();
            high.push_back(end);
            while (!low.empty() && *d[low.back()] >= v)
                low.pop_back();
            low.push_back(end);
            ++end;
        }
        if (xs[end - 1] - xs[i] > bestSpan) {
            bestSpan = xs[end - 1] - xs[i];
            best = Stretch{i, end - 1};
        }
        if (!high.empty() && high.front() == i)
            high.pop_front();
        if (!low.empty() && low.front() == i)
            low.pop_front();
    }
    // A single-precision rounding short of the span still qualifies.
    if (!best || bestSpan < minSpan - 1e-6)
        return std::nullopt;
    return best;
}

// Every plateau of a ... b: the longest, then those of the parts beside it.
void FindPlateaus(const std::vector<double>& xs, const std::vector<std::optional<double>>& d, size_t a, size_t b,
                  double tol, double minSpan, std::vector<Stretch>* out)
{
    if (a > b)
        return;
    const std::optional<Stretch> s = LongestFlat(xs, d, a, b, tol, minSpan);
    if (!s)
        return;
    if (s->from > a)
        FindPlateaus(xs, d, a, s->from - 1, tol, minSpan, out);
    out->push_back(*s);
    FindPlateaus(xs, d, s->to + 1, b, tol, minSpan, out);
}

} // namespace

SCALINGRULE ScalingRuleOf(int nPage, double minDecades)
{
    const MeasuringMethod* m = MethodOfPage(nPage);
    return {m ? m->localWindowDecades : 1.0, m ? m->plateauTolerance : 0.05, minDecades,
            m ? m->largestPlateauStep : 0.0};
}

bool ScalingRangePossible(const GRAPHDATA& data, int nPage, const SCALINGRULE& rule)
{
    const int32_t n = MethodOfPage(nPage) ? PageStepCount(data, nPage) : 0;
    if (n < 3)
        return false;
    double last = double((*data.pSteps)[size_t(n - 1)]);
    if (rule.largestStep > 0)
        last = std::fmin(last, rule.largestStep);
    const double span = std::log(last) - std::log(double(data.pSteps->front()));
    return span >= (rule.windowDecades + rule.minDecades) * std::log(10.0) - 3e-6;
}

SCALINGRANGE SuggestScalingRange(const GRAPHDATA& data, int nPage, const SCALINGRULE& rule)
{
    SCALINGRANGE range;
    if (!MethodOfPage(nPage))
        return range;
    std::vector<double> xs, ys;
    if (!PagePoints(data, nPage, &xs, &ys))
        return range;
    // The steps up to the largest, a single-precision rounding above it
    // still in.
    size_t n = xs.size();
    if (rule.largestStep > 0)
        while (n > 0 && xs[n - 1] > std::log(rule.largestStep) + 1e-6)
            --n;
    const size_t all = xs.size();
    xs.resize(n);
    ys.resize(n);
    range.localDimension = LocalDimensions(xs, ys, MethodOfPage(nPage)->slopeRule, rule.windowDecades);
    range.localDimension.resize(all);
    if (n < 2)
        return range;
    std::vector<Stretch> found;
    FindPlateaus(xs, range.localDimension, 0, n - 1, rule.tolerance, rule.minDecades * std::log(10.0), &found);
    size_t longest = 0;
    for (size_t i = 0; i < found.size(); ++i) {
        if (found[i].to == found[i].from)
            continue; // a stretch of one step: only with a plateau length of 0
        // As FitRun fits them, from the points already taken.
        std::optional<LINEFIT> fit =
            FitPoints(xs.data() + found[i].from, ys.data() + found[i].from, int32_t(found[i].to - found[i].from + 1), nPage);
        fit->nFrom = int32_t(found[i].from);
        fit->nTo = int32_t(found[i].to);
        range.plateaus.push_back({fit->nFrom, fit->nTo, fit->fFD});
        const Stretch& best = found[longest];
        if (!range.fit || xs[found[i].to] - xs[found[i].from] > xs[best.to] - xs[best.from]) {
            longest = i;
            range.fit = fit;
        }
    }
    return range;
}
