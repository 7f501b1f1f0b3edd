// The hybrid walk's shortcuts against the plain walk.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>

#include "core/analysis/hybrid_walk.h"
#include "core/analysis/particle_analysis.h"
#include "oracle/literal_analysis.h"

namespace {

// Checks the faster hybrid walk against plain arithmetic and a plain walk. Reaches is the direct
// floating-point test of whether a chord of squared length d2, divided by the diameter F, is at
// least the step; the first test holds the integer threshold to it. The second test gives two
// copies of one record to both walks and wants identical results.
bool Reaches(int64_t d2, int32_t F, float step) { return std::sqrt(double(d2)) / double(F) >= double(step); }

TEST(AnalysisHybrid, ReachingDistanceIsTheExactThreshold)
{
    struct Case {
        int32_t feret;
        float step;
    } const cases[] = {
        {12, float(1.0 / 12)}, {100, 0.01f}, {100, 0.5f}, {919, float(459.0 / 919)}, {3684, 0.3f},
        {7, float(3.0 / 7)},   {1, 0.0f},    {5, -0.2f},  {4113, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.feret << " " << c.step);
        const int64_t t = ReachingSquaredDistance(c.feret, c.step);
        EXPECT_TRUE(Reaches(t, c.feret, c.step));
        // Steps of zero or less give threshold 0, which has no smaller distance to try.
        if (t > 0) {
            EXPECT_FALSE(Reaches(t - 1, c.feret, c.step));
        }
    }
    // 1/12 in single precision is just above 1/12: a one-pixel chord falls
    // short, a diagonal one reaches.
    EXPECT_EQ(ReachingSquaredDistance(12, float(1.0 / 12)), 2);
    // INT64_MAX stands for "never reached": comparisons with NaN are false, and no 64-bit squared
    // distance is long enough for 1e30.
    EXPECT_EQ(ReachingSquaredDistance(10, std::numeric_limits<float>::quiet_NaN()), INT64_MAX);
    EXPECT_EQ(ReachingSquaredDistance(10, 1e30f), INT64_MAX);
}

// Long random contours of 8-neighbour steps, wandering and doubling back,
// measured with many steps: the walk with its shortcuts equals the plain one.
TEST(AnalysisHybrid, LongContoursMatchThePlainWalk)
{
    std::mt19937 gen(3);
    for (int trial = 0; trial < 6; ++trial) {
        SCOPED_TRACE(trial);
        GRAPHDATA d;
        GraphDataInit(&d);
        std::vector<CONTOURPOINT> pts{{0, 0}};
        int dir = 0;
        const int n = 3000 + 4000 * trial;
        for (int i = 1; i < n; ++i) {
            if (gen() % 4 == 0)
                dir = (dir + int(gen() % 3) + 7) % 8;
            // Neighbouring entries are 45 degrees apart, so the turn above, 7 to 9 modulo 8, is
            // one direction back, none or one on.
            static const int dx[8] = {1, 1, 0, -1, -1, -1, 0, 1}, dy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
            pts.push_back({pts.back().x + dx[dir], pts.back().y + dy[dir]});
        }
        d.pContour = pts;
        d.nContourPts = n;
        d.nFeret = 40 + trial * 97;
        d.nSteps = 300;
        d.pSteps.emplace();
        // Step s asks for a chord of 1.7 * s + 1 pixels, from 1 up to 509.3.
        for (int s = 0; s < d.nSteps; ++s)
            d.pSteps->push_back(float((s * 1.7 + 1) / d.nFeret));
        // Copied once the input is complete and before either walk writes its results.
        GRAPHDATA want = d;
        CParticleAnalysis fast;
        oracle::LiteralAnalysis literal;
        fast.m_nStages = literal.m_nStages = 1;
        fast.RunHybrid(&d);
        literal.RunHybrid(&want);
        ASSERT_EQ(d.pHybrid->size(), want.pHybrid->size());
        for (size_t s = 0; s < d.pHybrid->size(); ++s)
            ASSERT_EQ((*d.pHybrid)[s], (*want.pHybrid)[s]) << s;
    }
}

} // namespace
