// Contour statistics on hand-made contours: long single-precision sums, the
// rounding of the Feret diameter, and the hull search against the pruned
// quadratic one.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/analysis/feret_diameter.h"
#include "core/analysis/particle_analysis.h"
#include "first_difference.h"
#include "oracle/literal_analysis.h"
#include "oracle/particle_fixtures.h"

namespace {

GRAPHDATA Record(const std::vector<CONTOURPOINT>& pts, int32_t w, int32_t h)
{
    GRAPHDATA d;
    GraphDataInit(&d);
    d.pContour = pts;
    d.nContourPts = int32_t(pts.size());
    d.nWidth = w;
    d.nHeight = h;
    return d;
}

// The outline of a diamond of the given radius: every step diagonal.
std::vector<CONTOURPOINT> Diamond(int32_t R)
{
    std::vector<CONTOURPOINT> pts;
    for (int32_t i = 0; i < R; ++i)
        pts.push_back({R + i, i});
    for (int32_t i = 0; i < R; ++i)
        pts.push_back({2 * R - i, R + i});
    for (int32_t i = 0; i < R; ++i)
        pts.push_back({R - i, 2 * R - i});
    for (int32_t i = 0; i < R; ++i)
        pts.push_back({i, R - i});
    return pts;
}

TEST(AnalysisMeasure, StatisticsMatchTheLiteralReading)
{
    struct Case {
        const char* name;
        std::vector<CONTOURPOINT> pts;
        int32_t w, h;
    };
    // A contour with steps of both kinds, long enough for the single-
    // precision perimeter to drift from the exact one.
    std::vector<CONTOURPOINT> mixed;
    for (int32_t i = 0; i < 300000; ++i)
        mixed.push_back({i, (i / 3) % 2});
    const Case cases[] = {
        {"long diamond", Diamond(250000), 500000, 500000},
        {"long mixed line", mixed, 299999, 1},
        // The bounding box is wider than the points: the diameter's ends do
        // not pass the centre test, and other points must be searched.
        {"pruned ends", {{0, 0}, {3, 3}, {6, 0}, {40, 2}, {3, -3}}, 6, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ANALYSISPARAMS p{};
        GRAPHDATA want = Record(c.pts, c.w, c.h), got = Record(c.pts, c.w, c.h);
        fixtures::CRecordingProgress wantProgress, gotProgress;
        oracle::LiteralAnalysis literal(&wantProgress);
        CParticleAnalysis fast(&gotProgress);
        literal.m_nStages = fast.m_nStages = 4;
        literal.MeasureContour(&p, &want);
        fast.MeasureContour(&p, &got);
        EXPECT_EQ(got.lPerimeter, want.lPerimeter);
        EXPECT_EQ(got.nFeret, want.nFeret);
        EXPECT_TRUE(SameSequence(gotProgress.events, wantProgress.events));
    }
    // The drift is real: the exact perimeter of the diamond is 10^6 x 1.4142.
    GRAPHDATA d = Record(Diamond(250000), 500000, 500000);
    CParticleAnalysis fast;
    fast.m_nStages = 4;
    ANALYSISPARAMS p{};
    fast.MeasureContour(&p, &d);
    EXPECT_NE(d.lPerimeter, 1414200);
}

TEST(AnalysisMeasure, FeretDiameterIsRoundedToSinglePrecisionBeforeTruncation)
{
    // 1892² + 3652² = 4113² - 1: the distance is 4112.99988 in double, which
    // single precision rounds to 4113.
    GRAPHDATA d = Record({{0, 0}, {1892, 3652}}, 1892, 3652);
    CParticleAnalysis fast;
    fast.m_nStages = 4;
    ANALYSISPARAMS p{};
    fast.MeasureContour(&p, &d);
    EXPECT_EQ(d.nFeret, 4113);
}

TEST(AnalysisMeasure, HullSearchEqualsPrunedQuadraticSearch)
{
    std::mt19937 gen(99);
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE(trial);
        const int n = 1 + int(gen() % 60);
        const int span = 1 + int(gen() % 40);
        std::vector<CONTOURPOINT> pts;
        for (int i = 0; i < n; ++i)
            pts.push_back({int32_t(gen() % uint32_t(span)), int32_t(gen() % uint32_t(span))});
        // Centres off the points' own box too, so that pruning bites.
        const CFeretCentre centre(int32_t(gen() % uint32_t(2 * span)), int32_t(gen() % uint32_t(2 * span)));
        int64_t want = 0;
        for (const CONTOURPOINT& a : pts) {
            if (!centre.Passes(a))
                continue;
            for (const CONTOURPOINT& b : pts) {
                const int64_t dx = a.x - b.x, dy = a.y - b.y;
                want = std::max(want, dx * dx + dy * dy);
            }
        }
        EXPECT_EQ(FeretSquaredDistance(pts.data(), pts.size(), centre), want);
    }
}

TEST(AnalysisMeasure, HullHoldsEveryPoint)
{
    std::mt19937 gen(5);
    for (int trial = 0; trial < 100; ++trial) {
        std::vector<CONTOURPOINT> pts;
        for (int i = 0; i < 50; ++i)
            pts.push_back({int32_t(gen() % 30), int32_t(gen() % 20)});
        const std::vector<CONTOURPOINT> hull = ConvexHullVertices(pts.data(), pts.size());
        ASSERT_GE(hull.size(), 3u);
        for (size_t i = 0; i < hull.size(); ++i) {
            const CONTOURPOINT a = hull[i], b = hull[(i + 1) % hull.size()];
            for (const CONTOURPOINT& q : pts) {
                const int64_t cross = int64_t(b.x - a.x) * (q.y - a.y) - int64_t(b.y - a.y) * (q.x - a.x);
                EXPECT_GE(cross, 0) << trial;
            }
        }
    }
}

} // namespace
