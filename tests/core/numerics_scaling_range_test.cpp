// Local dimensions and the suggested scaling range on series of known shape.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/numerics/local_dimension.h"
#include "core/numerics/scaling_range.h"
#include "render_fixtures.h"

namespace {

// A record whose every page holds ln v = f(ln s) at the steps.
GRAPHDATA Series(const std::vector<float>& steps, const std::function<double(double)>& f)
{
    std::vector<float> v;
    for (float s : steps)
        v.push_back(float(std::exp(f(std::log(double(s))))));
    return MakeRecord(steps, v, 1000);
}

// Steps over `decades` decades below the Feret diameter, evenly in the logarithm.
std::vector<float> Decades(double decades, int n) { return LogSteps(float(std::pow(10.0, -decades)), 1.0f, n); }

TEST(LocalDimension, OfAnExactPowerLawIsTheExponentWhereverTheWindowFits)
{
    const std::vector<float> steps = Decades(3, 61);
    const GRAPHDATA d = Series(steps, [](double x) { return 2.0 - 1.37 * x; });
    // Slope -1.37: 1 - slope on the length page, -slope on the count pages.
    const std::pair<int, double> pages[] = {{1, 2.37}, {2, 1.37}, {3, 1.37}};
    for (const auto& [page, want] : pages) {
        const std::vector<std::optional<double>> local = LocalDimensions(d, page, 0.5);
        ASSERT_EQ(local.size(), steps.size());
        // Half a decade is 5 steps of 0.05 decades each side: 5 empty at each end.
        for (size_t k = 0; k < local.size(); ++k) {
            const bool inside = k >= 5 && k + 5 < local.size();
            ASSERT_EQ(local[k].has_value(), inside) << "page " << page << " step " << k;
            if (inside) {
                EXPECT_NEAR(*local[k], want, 1e-4) << "page " << page << " step " << k;
            }
        }
    }
}

TEST(ScalingRange, ACrossoverGivesTwoPlateausAndTheLongerIsFitted)
{
    // Box counting: dimension 1 over the first 1.2 decades, 1.5 over the
    // other 2.3, joined continuously at 10^-2.3.
    const std::vector<float> steps = Decades(3.5, 141);
    const double knee = -2.3 * std::log(10.0);
    const GRAPHDATA d = Series(steps, [&](double x) { return x < knee ? -x : -knee - 1.5 * (x - knee); });
    const SCALINGRANGE r = SuggestScalingRange(d, 2, SCALINGRULE{0.5, 0.05, 0.5});
    ASSERT_EQ(r.plateaus.size(), 2u);
    EXPECT_NEAR(r.plateaus[0].fFD, 1.0, 0.01);
    EXPECT_NEAR(r.plateaus[1].fFD, 1.5, 0.01);
    ASSERT_TRUE(r.fit);
    EXPECT_EQ(r.fit->nFrom, r.plateaus[1].nFrom);
    EXPECT_EQ(r.fit->nTo, r.plateaus[1].nTo);
    EXPECT_NEAR(r.fit->fFD, 1.5, 0.01);
    // The fit stays above the knee (with the window's half each side).
    EXPECT_GT(std::log(double(steps[size_t(r.fit->nFrom)])), knee);
    // With one decade asked for, the first plateau (under a decade) is no
    // longer one.
    const SCALINGRANGE one = SuggestScalingRange(d, 2, SCALINGRULE{0.5, 0.05, 1.0});
    ASSERT_EQ(one.plateaus.size(), 1u);
    EXPECT_NEAR(one.fit->fFD, 1.5, 0.01);
}

TEST(ScalingRange, BoxCountingReadsThroughTheRippleOfASelfSimilarOutline)
{
    // Counts of a threefold self-similar outline: dimension 1.26 with a
    // ripple of 8 % whose period is ln 3 (0.48 decades), over three decades
    // up to a quarter of the Feret diameter.
    const GRAPHDATA d = Series(LogSteps(0.25e-3f, 0.25f, 121), [](double x) {
        return -1.26 * x + 0.08 * std::sin(2 * M_PI * x / std::log(3.0));
    });
    const SCALINGRULE rule = ScalingRuleOf(2);
    const SCALINGRANGE r = SuggestScalingRange(d, 2, rule);
    ASSERT_TRUE(r.fit);
    EXPECT_NEAR(r.fit->fFD, 1.26, 0.005);
    EXPECT_EQ(r.plateaus.size(), 1u);
    // The whole stretch where the window fits: two decades.
    const std::vector<float>& steps = *d.pSteps;
    EXPECT_NEAR(std::log10(double(steps[size_t(r.fit->nTo)]) / double(steps[size_t(r.fit->nFrom)])), 2.0, 0.03);
    // The ripple matters: through a half decade's window the slope swings
    // out of the same tolerance.
    EXPECT_FALSE(SuggestScalingRange(d, 2, SCALINGRULE{0.5, rule.tolerance, rule.minDecades}).fit);
}

TEST(ScalingRange, BoxCountingLeavesOutStepsNearTheParticlesSize)
{
    // Dimension 1.26 less ten boxes the outline shares with itself: the
    // local slope climbs as the count falls to a few dozen.
    const std::vector<float> steps = Decades(3, 121);
    const GRAPHDATA d = Series(steps, [](double x) { return std::log(40 * std::exp(-1.26 * x) - 10); });
    const SCALINGRULE rule = ScalingRuleOf(2);
    const SCALINGRANGE r = SuggestScalingRange(d, 2, rule);
    ASSERT_TRUE(r.fit);
    EXPECT_NEAR(r.fit->fFD, 1.26, 0.005);
    ASSERT_EQ(r.localDimension.size(), steps.size());
    for (size_t k = 0; k < steps.size(); ++k)
        if (steps[k] > 0.25f) {
            EXPECT_FALSE(r.localDimension[k]) << "step " << k;
        }
    EXPECT_TRUE(r.localDimension[size_t(r.fit->nTo)]);
    // With every step in, the plateau reaches up there and the fit with it.
    SCALINGRULE all = rule;
    all.largestStep = 0;
    const SCALINGRANGE wide = SuggestScalingRange(d, 2, all);
    ASSERT_TRUE(wide.fit);
    EXPECT_GT(steps[size_t(wide.fit->nTo)], 0.25f);
    EXPECT_GT(wide.fit->fFD, 1.265f);
    // Whether to search at all counts the steps up to the largest: 2.5
    // decades in all are 1.9 below it, short of the window and a decade.
    const GRAPHDATA shorter = Series(Decades(2.5, 101), [](double x) { return -1.26 * x; });
    EXPECT_TRUE(ScalingRangePossible(shorter, 2, all));
    EXPECT_FALSE(ScalingRangePossible(shorter, 2, rule));
}

TEST(ScalingRange, NoStretchFlatLongEnoughGivesNoScalingRange)
{
    struct Case {
        const char* name;
        double decades;
        std::function<double(double)> f;
    };
    const Case cases[] = {
        // The local dimension 1 + 0.06 ln s drifts by 0.14 a decade.
        {"curved", 3, [](double x) { return -x - 0.03 * x * x; }},
        // Flat, but over less than the decade asked for.
        {"short", 1.4, [](double x) { return -1.2 * x; }},
        // The slope jumps by 0.4 every 0.43 decades, less than a window.
        {"zigzag", 3, [](double x) { return -1.2 * x + 0.2 * std::fabs(std::remainder(x, 2.0)); }},
    };
    for (const Case& c : cases) {
        const GRAPHDATA d = Series(Decades(c.decades, 121), c.f);
        const SCALINGRANGE r = SuggestScalingRange(d, 2, SCALINGRULE{0.5, 0.05, 1.0});
        EXPECT_FALSE(r.fit) << c.name << ": FD " << (r.fit ? r.fit->fFD : 0);
        // Only the short series is too short to search: a window and a decade.
        EXPECT_EQ(ScalingRangePossible(d, 2, SCALINGRULE{0.5, 0.05, 1.0}), c.decades >= 1.5) << c.name;
        EXPECT_TRUE(r.plateaus.empty()) << c.name;
    }
}

} // namespace
