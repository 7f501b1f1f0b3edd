// The cases the fast paths open, against the literal reference: box sides
// that repeat, sums of a whole 2^16 pixels in one box, particles that fill
// their bounding box or the whole image, and thread counts.
#include <gtest/gtest.h>

#include <string>

#include "core/analysis/box_grid.h"
#include "core/analysis/particle_analysis.h"
#include "first_difference.h"
#include "oracle/literal_analysis.h"
#include "oracle/particle_fixtures.h"

namespace {

using fixtures::CRecordingProgress;

// A w x h image of 0 with the pixels where inside(x, y) holds set to 255.
template <class Inside>
CSampleImage Shape(int w, int h, Inside inside)
{
    CSampleImage img = MakeBlankImage(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (inside(x, y))
                img.at(x, y) = 255;
    return img;
}

struct Case {
    std::string name;
    CSampleImage img;
    int seedX, seedRow; // display row
    float minStep, maxStep;
    int32_t steps;
    int32_t area;
};

std::vector<Case> Cases()
{
    // An 81 x 61 rectangle has a diagonal of exactly 100: nFeret = 100, whose
    // steps 0.01 ... 0.50 give the sides 1, 1, 2, 3, 5, 5, 7, 7, ...
    auto rect = [](int x0, int y0, int x1, int y1) {
        return [=](int x, int y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
    };
    std::vector<Case> out;
    out.push_back({"rectangle filling its box, sides repeat", Shape(100, 80, rect(9, 9, 89, 69)), 9, 40, 0.0f, 0.5f,
                   50, 1});
    out.push_back({"the same, area off", Shape(100, 80, rect(9, 9, 89, 69)), 9, 40, 0.0f, 0.5f, 50, 0});
    // A particle that is the whole image: every box edge is an image edge.
    out.push_back({"whole image", Shape(37, 23, [](int, int) { return true; }), 0, 0, 0.0f, 0.6f, 5000, 1});
    // A plus touching the middle of every image edge, and its box's.
    out.push_back({"plus touching every edge",
                   Shape(41, 41, [](int x, int y) { return (x >= 17 && x <= 23) || (y >= 17 && y <= 23); }), 20, 20,
                   0.0f, 0.6f, 5000, 1});
    // A ring whose contour runs along every edge of its box, with a second
    // particle of the same value in the grid area beyond it (area off).
    out.push_back({"ring on its box's edges, a neighbour beyond",
                   Shape(90, 70,
                         [](int x, int y) {
                             const bool ring = x >= 5 && x <= 54 && y >= 5 && y <= 44 && !(x > 8 && x < 51 && y > 8 && y < 41);
                             return ring || (x >= 60 && x <= 70 && y >= 30 && y <= 60);
                         }),
                   5, 20, 0.0f, 0.6f, 5000, 0});
    // With the area off every pixel of the value in the grid area counts: a
    // checkerboard inside a frame has too many runs to count them, so the
    // covering set takes its table.
    out.push_back({"checkerboard inside a frame, area off",
                   Shape(120, 90,
                         [](int x, int y) {
                             const bool frame = x >= 10 && x <= 70 && y >= 10 && y <= 70 &&
                                                (x <= 12 || x >= 68 || y <= 12 || y >= 68);
                             return frame || (x >= 14 && x <= 66 && y >= 14 && y <= 66 && (x + y) % 2 == 0);
                         }),
                   10, 40, 0.0f, 0.6f, 5000, 0});
    // Boxes of side 256 and more inside a filled square hold a multiple of
    // 2^16 pixels: a 16-bit sum of them wraps to 0.
    out.push_back({"square with boxes of 2^16 pixels", Shape(420, 410, rect(5, 3, 404, 402)), 5, 100, 0.0f, 0.6f,
                   5000, 1});
    out.push_back({"the same, area off", Shape(420, 410, rect(5, 3, 404, 402)), 5, 100, 0.0f, 0.6f, 5000, 0});
    return out;
}

ANALYSISPARAMS Params(HGLOBAL dib, const Case& c)
{
    ANALYSISPARAMS p = fixtures::Request(dib, c.seedX, c.seedRow, c.img.height);
    p.fMinStep = c.minStep;
    p.fMaxStep = c.maxStep;
    p.nSteps = c.steps;
    p.bComputeArea = c.area;
    return p;
}

TEST(EquivalenceFastPaths, EdgeCasesGiveIdenticalStreams)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        CGlobalHandle dib(SampleToDib(c.img));
        const ANALYSISPARAMS p = Params(dib.get(), c);
        GRAPHDATA want, got;
        GraphDataInit(&want);
        GraphDataInit(&got);
        CRecordingProgress wantProgress, gotProgress;
        oracle::LiteralAnalysis literal(&wantProgress);
        CParticleAnalysis fast(&gotProgress);
        ASSERT_TRUE(literal.Run(&p, &want));
        ASSERT_TRUE(fast.Run(&p, &got)) << AnalysisFailureText(fast.GetFailure());
        EXPECT_TRUE(SameSequence(fixtures::StreamBytes(got), fixtures::StreamBytes(want)));
        EXPECT_TRUE(SameSequence(gotProgress.events, wantProgress.events));
    }
}

TEST(EquivalenceFastPaths, CasesReachWhatTheyAreFor)
{
    // The first case repeats sides, the square asks boxes of 256 and more.
    const std::vector<Case> cases = Cases();
    for (size_t i : {size_t(0), size_t(6)}) {
        CGlobalHandle dib(SampleToDib(cases[i].img));
        const ANALYSISPARAMS p = Params(dib.get(), cases[i]);
        GRAPHDATA d;
        GraphDataInit(&d);
        CParticleAnalysis fast;
        ASSERT_TRUE(fast.Run(&p, &d));
        const BoxSizes sizes(d.nFeret, d.pSteps->data(), d.nSteps);
        if (i == 0) {
            EXPECT_EQ(d.nFeret, 100);
            EXPECT_LT(sizes.Count(), size_t(d.nSteps));
        } else {
            EXPECT_GE(sizes.largest, 256);
            EXPECT_EQ(d.lParticlePts, 400 * 400);
        }
    }
}

TEST(EquivalenceFastPaths, ThreadCountsGiveIdenticalStreamsAndProgress)
{
    const CSampleImage ring = fixtures::MakeRing(403, 199.0, 201, 196, 120);
    struct Large {
        const char* name;
        CSampleImage img;
        int area;
    };
    const Large cases[] = {
        {"Koch level 5", MakeKochSnowflake(5, 700), 1},
        {"aggregate", MakeAggregate(400, 60, 9), 1},
        {"ring, area off", ring, 0},
    };
    for (const Large& c : cases) {
        SCOPED_TRACE(c.name);
        const int sx = fixtures::FirstParticleColumn(c.img, c.img.height / 2);
        ASSERT_GE(sx, 0);
        CGlobalHandle dib(SampleToDib(c.img));
        ANALYSISPARAMS p = fixtures::Request(dib.get(), sx, c.img.height / 2, c.img.height);
        p.fMaxStep = 0.6f;
        p.nSteps = 5000;
        p.bComputeArea = c.area;
        std::vector<uint8_t> stream1;
        std::vector<fixtures::Event> progress1;
        for (int threads : {1, 2, 8}) {
            SCOPED_TRACE(threads);
            GRAPHDATA d;
            GraphDataInit(&d);
            CRecordingProgress progress;
            CParticleAnalysis fast(&progress);
            fast.SetThreads(threads);
            ASSERT_TRUE(fast.Run(&p, &d));
            ASSERT_GT(d.nSteps, 100); // enough steps for every thread to get some
            if (threads == 1) {
                stream1 = fixtures::StreamBytes(d);
                progress1 = progress.events;
            } else {
                EXPECT_TRUE(SameSequence(fixtures::StreamBytes(d), stream1));
                EXPECT_TRUE(SameSequence(progress.events, progress1));
            }
        }
    }
}

} // namespace
