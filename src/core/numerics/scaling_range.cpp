#include "core/numerics/scaling_range.h"

#include <cmath>

#include "core/graph/method_table.h"
#include "core/numerics/local_dimension.h"

namespace {

struct Stretch {
    size_t from, to;
};

// The longest stretch (in ln step) of steps a ... b whose local dimensions
// are all present and lie within 2 tol of each other; the earlier of two
// equally long ones. Nothing when none reaches minSpan.
std::optional<Stretch> LongestFlat(const std::vector<double>& xs, const std::vector<std::optional<double>>& d,
                                   size_t a, size_t b, double tol, double minSpan)
{
    std::optional<Stretch> best;
    double bestSpan = -1;
    for (size_t i = a; i <= b; ++i) {
        if (!d[i])
            continue;
        double lo = *d[i], hi = *d[i];
        size_t j = i;
        while (j + 1 <= b && d[j + 1] && std::fmax(hi, *d[j + 1]) - std::fmin(lo, *d[j + 1]) <= 2 * tol) {
            ++j;
            lo = std::fmin(lo, *d[j]);
            hi = std::fmax(hi, *d[j]);
        }
        if (xs[j] - xs[i] > bestSpan) {
            bestSpan = xs[j] - xs[i];
            best = Stretch{i, j};
        }
        // A stretch from a later step inside this one ends no later.
        if (j == b)
            break;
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
    return {m ? m->localWindowDecades : 1.0, m ? m->plateauTolerance : 0.05, minDecades};
}

SCALINGRANGE SuggestScalingRange(const GRAPHDATA& data, int nPage, const SCALINGRULE& rule)
{
    SCALINGRANGE range;
    if (!MethodOfPage(nPage))
        return range;
    range.localDimension = LocalDimensions(data, nPage, rule.windowDecades);
    const size_t n = range.localDimension.size();
    if (n < 2)
        return range;
    std::vector<double> xs(n);
    for (size_t k = 0; k < n; ++k)
        xs[k] = std::log(double((*data.pSteps)[k]));
    std::vector<Stretch> found;
    FindPlateaus(xs, range.localDimension, 0, n - 1, rule.tolerance, rule.minDecades * std::log(10.0), &found);
    size_t longest = 0;
    for (size_t i = 0; i < found.size(); ++i) {
        const std::optional<LINEFIT> fit = FitRun(data, nPage, int32_t(found[i].from), int32_t(found[i].to));
        if (!fit)
            continue; // a stretch of one step: only with a plateau length of 0
        range.plateaus.push_back({fit->nFrom, fit->nTo, fit->fFD});
        const Stretch& best = found[longest];
        if (!range.fit || xs[found[i].to] - xs[found[i].from] > xs[best.to] - xs[best.from]) {
            longest = i;
            range.fit = fit;
        }
    }
    return range;
}
