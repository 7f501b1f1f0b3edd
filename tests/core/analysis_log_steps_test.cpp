// Steps evenly spaced in the logarithm: from the smallest limit to the
// largest, never two with the same box side.
#include <gtest/gtest.h>

#include <cmath>

#include "core/analysis/box_grid.h"
#include "core/analysis/particle_analysis.h"

namespace {

struct LogCase {
    int32_t feret;
    float minStep, maxStep;
    int32_t steps;
    int32_t wantSteps; // the count made: at most one step per pixel of the range
};

TEST(LogSteps, RunFromLimitToLimitWithoutRepeatingABoxSide)
{
    const LogCase cases[] = {
        {1841, 0.0f, 0.25f, 60, 60},   // a 2048 image's shape: small steps a pixel apart
        {3686, 0.0f, 0.5f, 1842, 1842}, // one step per pixel over most of the range
        {100, 0.0f, 0.5f, 50, 50},     // exactly as many steps as pixels
        {100, 0.0f, 0.5f, 80, 50},     // more asked than pixels
        {12, 0.1f, 0.5f, 5, 5},
        {7, 0.1f, 0.6f, 50, 3},
        {20000, 0.001f, 0.6f, 37, 37},
        {1000, 0.3f, 0.3f, 10, 1},
    };
    for (const LogCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "F " << c.feret << " limits " << c.minStep << "/" << c.maxStep << "/"
                                        << c.steps);
        ANALYSISPARAMS p{};
        p.fMinStep = c.minStep;
        p.fMaxStep = c.maxStep;
        p.nSteps = c.steps;
        p.bLogSteps = 1;
        GRAPHDATA d;
        GraphDataInit(&d);
        d.nFeret = c.feret;
        CParticleAnalysis a;
        a.MakeSteps(&p, &d);
        ASSERT_EQ(d.nSteps, c.wantSteps);
        ASSERT_TRUE(d.pSteps);
        const std::vector<float>& s = *d.pSteps;
        ASSERT_EQ(s.size(), size_t(c.wantSteps));
        // The ends are the corrected limits, as box sides.
        EXPECT_EQ(BoxSide(c.feret, s.front()), int32_t(std::lround(d.fMinStep * c.feret)));
        EXPECT_EQ(BoxSide(c.feret, s.back()), int32_t(std::lround(d.fMaxStep * c.feret)));
        for (size_t i = 1; i < s.size(); ++i)
            ASSERT_LT(BoxSide(c.feret, s[i - 1]), BoxSide(c.feret, s[i])) << "step " << i;
        // Where the sizes are not packed a pixel apart, the ratio of neighbours
        // stays near the even one in the logarithm.
        if (s.size() > 2) {
            const double even = std::pow(double(s.back()) / s.front(), 1.0 / double(s.size() - 1));
            const double lastRatio = double(s.back()) / s[s.size() - 2];
            EXPECT_LE(lastRatio, even * 1.05);
        }
        GraphDataFree(&d);
    }
}

} // namespace
