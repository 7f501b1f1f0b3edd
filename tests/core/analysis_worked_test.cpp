// The worked numbers of the contour statistics, step sizes and the three
// methods on small particles.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/analysis/box_grid.h"
#include "core/analysis/particle_analysis.h"
#include "oracle/particle_fixtures.h"

namespace {

using fixtures::Picture;

// A filled w x h rectangle with a 2-pixel margin, clicked in its left column.
CSampleImage Rectangle(int w, int h)
{
    // The rectangle covers columns and rows 2 to w + 1 and h + 1, so background surrounds it on
    // every side and its left column is always x = 2, the column the tests click.
    CSampleImage img = MakeBlankImage(w + 4, h + 4, 0);
    for (int y = 2; y < 2 + h; ++y)
        for (int x = 2; x < 2 + w; ++x)
            img.at(x, y) = 255;
    return img;
}

// Run's result is kept beside the record, so that a test can assert on it before it reads the
// optional vectors in data.
struct Measured {
    int ran = 0;
    GRAPHDATA data{};
};

// Runs one whole analysis on a temporary bitmap. The adjust hook is called after the default
// request is filled in and before Run, so whatever it sets overrides the defaults; an empty hook
// is skipped.
Measured Measure(const CSampleImage& img, int x, int displayRow,
                 const std::function<void(ANALYSISPARAMS&)>& adjust = nullptr)
{
    CGlobalHandle dib(SampleToDib(img));
    ANALYSISPARAMS p = fixtures::Request(dib.get(), x, displayRow, img.height);
    if (adjust)
        adjust(p);
    Measured m;
    GraphDataInit(&m.data);
    CParticleAnalysis analysis;
    m.ran = analysis.Run(&p, &m.data);
    return m;
}

// Width and height are distances between the outermost pixel centres, one less than the pixel
// counts: the 3x3 square gives 2 and 2. Its diameter is the square root of 8, about 2.83, cut to
// 2; the 4x2 rectangle has the root of 9 + 1, about 3.16, cut to 3.
TEST(AnalysisContour, StatisticsOfSmallParticles)
{
    struct Case {
        const char* name;
        CSampleImage img;
        int seedX, seedRow;
        int points, width, height, perimeter, feret;
        std::vector<CONTOURPOINT> contour; // empty: only the ends are checked below
    };
    // A particle one pixel thick is walked out and back, so the bar's middle pixel appears twice:
    // 3 pixels give 4 points and a perimeter of 4.
    const Case cases[] = {
        {"3x3 square", Rectangle(3, 3), 2, 3, 8, 2, 2, 8, 2, {}},
        {"3-pixel bar", Picture({".....", ".###.", "....."}), 1, 1, 4, 2, 0, 4, 2, {{1, 0}, {2, 0}, {1, 0}, {0, 0}}},
        {"two pixels", Picture({"....", ".##.", "...."}), 1, 1, 2, 1, 0, 2, 1, {{1, 0}, {0, 0}}},
        {"4x2 rectangle", Rectangle(4, 2), 2, 2, 8, 3, 1, 8, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Measured m = Measure(c.img, c.seedX, c.seedRow);
        ASSERT_TRUE(m.ran);
        EXPECT_EQ(m.data.nContourPts, c.points);
        // The size is asserted, not just expected, because the comparisons below index the contour
        // and read its front and back.
        ASSERT_EQ(m.data.pContour->size(), size_t(c.points));
        EXPECT_EQ(m.data.nWidth, c.width);
        EXPECT_EQ(m.data.nHeight, c.height);
        EXPECT_EQ(m.data.lPerimeter, c.perimeter);
        EXPECT_EQ(m.data.nFeret, c.feret);
        const std::vector<CONTOURPOINT>& got = *m.data.pContour;
        if (!c.contour.empty()) {
            for (size_t i = 0; i < c.contour.size(); ++i) {
                EXPECT_EQ(got[i].x, c.contour[i].x) << i;
                EXPECT_EQ(got[i].y, c.contour[i].y) << i;
            }
        } else {
            // Starts next to the bottom-left pixel, ends on it.
            EXPECT_EQ(got.front().x, 1);
            EXPECT_EQ(got.front().y, 0);
            EXPECT_EQ(got.back().x, 0);
            EXPECT_EQ(got.back().y, 0);
        }
    }
}

// Both runs differ only in the area flag. With it the fill counts 4 x 3 = 12 pixels; without it
// the count keeps its initial zero, while the covering set must not change.
TEST(AnalysisContour, AreaOffLeavesParticleCountZero)
{
    const Measured on = Measure(Rectangle(4, 3), 2, 3);
    const Measured off = Measure(Rectangle(4, 3), 2, 3, [](ANALYSISPARAMS& p) { p.bComputeArea = 0; });
    ASSERT_TRUE(on.ran && off.ran);
    EXPECT_EQ(on.data.lParticlePts, 12);
    EXPECT_EQ(off.data.lParticlePts, 0);
    // Without the fill the covering set looks for the particle value itself,
    // which here is the same particle.
    EXPECT_EQ(*on.data.pMass, *off.data.pMass);
}

// MakeSteps is called alone on a record in which only the diameter F is set, so no image is
// needed. With F = 7 and limits 0.1 to 0.6, the products are 0.7 and 4.2 pixels; the first is
// raised to 1 and the second is held to 7 / 2 = 3, which settles the limits at 1/7 and 3/7.
TEST(AnalysisSteps, LimitsBecomeStepSizes)
{
    struct Case {
        int32_t feret;
        float minStep, maxStep;
        int32_t requested;
        float settledMin, settledMax;
        std::vector<int> pixels; // step sizes in pixels
    };
    std::vector<int> fifty, everyFifth;
    for (int i = 1; i <= 50; ++i)
        fifty.push_back(i);
    // Ten steps asked of the fifty whole sizes 1 to 50 give a stride of 5. The last size is then
    // 46, not 50, yet the settled upper limit stays 0.5.
    for (int i = 1; i <= 46; i += 5)
        everyFifth.push_back(i);
    // Limits given in the wrong order are exchanged: F = 20 with 0.4 and 0.2 yields sizes 4 to 8.
    // A request for more steps than there are whole pixel sizes gives each size once, as with 5000
    // requested for F = 9.
    const Case cases[] = {
        {100, 0.0f, 0.5f, 50, 0.01f, 0.5f, fifty},
        {100, 0.0f, 0.5f, 10, 0.01f, 0.5f, everyFifth},
        {7, 0.1f, 0.6f, 50, float(1.0 / 7), float(3.0 / 7), {1, 2, 3}},
        // The product in double: 20 x 0.45f is just below 9.
        {20, 0.45f, 0.45f, 50, 0.4f, 0.4f, {8}},
        {20, 0.4f, 0.2f, 50, 0.2f, 0.4f, {4, 5, 6, 7, 8}},
        {9, 0.0f, 0.0f, 5000, float(1.0 / 9), float(1.0 / 9), {1}},
        // F = 1: both limits fall to F / 2 = 0.
        {1, 0.0f, 0.6f, 5, 0.0f, 0.0f, {0}},
        // Out-of-range requests: a negative or NaN fraction reads as 0, a
        // huge one is capped at F / 2.
        {10, -3.0f, 1e30f, 50, 0.1f, 0.5f, {1, 2, 3, 4, 5}},
        {10, std::nanf(""), 0.2f, 50, 0.1f, 0.2f, {1, 2}},
        // F x 0.6 is beyond the 2^30 the product is held to, and still
        // settles at F / 2.
        {2000000000, 0.0f, 0.6f, 2, 5e-10f, 0.5f, {1, 500000001}},
        // A negative request asks for no steps at all.
        {10, 0.0f, 0.5f, -5, 0.1f, 0.5f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "F=" << c.feret << " " << c.minStep << ".." << c.maxStep);
        ANALYSISPARAMS p{};
        p.fMinStep = c.minStep;
        p.fMaxStep = c.maxStep;
        p.nSteps = c.requested;
        GRAPHDATA d;
        GraphDataInit(&d);
        d.nFeret = c.feret;
        CParticleAnalysis analysis;
        analysis.MakeSteps(&p, &d);
        EXPECT_EQ(d.fMinStep, c.settledMin);
        EXPECT_EQ(d.fMaxStep, c.settledMax);
        ASSERT_EQ(d.nSteps, int32_t(c.pixels.size()));
        // When no step results, the optional itself must be empty rather than hold an empty
        // vector; value_or lets the size check below cover that case too.
        ASSERT_EQ(d.pSteps.has_value(), !c.pixels.empty());
        ASSERT_EQ(d.pSteps.value_or(std::vector<float>()).size(), c.pixels.size());
        for (size_t i = 0; i < c.pixels.size(); ++i) {
            EXPECT_NEAR((*d.pSteps)[i], double(c.pixels[i]) / c.feret, 1e-6) << i;
            if (i > 0) {
                // Steps must rise strictly, so no size is repeated.
                EXPECT_LT((*d.pSteps)[i - 1], (*d.pSteps)[i]);
            }
        }
    }
}

TEST(AnalysisSteps, BoxSidesTruncateTheSinglePrecisionProduct)
{
    // Entry i belongs to the nominal size i + 1. The second step is about 2/100, but its product
    // with 100 falls just short of 2 and truncates to 1. Neighbouring steps can therefore share a
    // side (1, 1 and 5, 5) while other sides, such as 4 and 6, never occur. Rounding to nearest
    // would give 1 to 50 and break the table.
    const int expected[50] = {1,  1,  2,  3,  5,  5,  7,  7,  9,  10, 10, 11, 12, 14, 15, 15, 17,
                              18, 18, 20, 20, 21, 23, 23, 25, 25, 27, 28, 28, 30, 31, 31, 33, 34,
                              34, 36, 37, 37, 38, 40, 40, 41, 43, 43, 44, 46, 46, 47, 49, 50};
    ANALYSISPARAMS p{};
    p.fMaxStep = 0.5f;
    p.nSteps = 50;
    GRAPHDATA d;
    GraphDataInit(&d);
    d.nFeret = 100;
    CParticleAnalysis analysis;
    analysis.MakeSteps(&p, &d);
    ASSERT_EQ(d.nSteps, 50);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(BoxSide(100, (*d.pSteps)[size_t(i)]), expected[i]) << i;
}

TEST(AnalysisMethods, WorkedValuesOfSquaresAndRectangle)
{
    struct Case {
        const char* name;
        int w, h;
        float maxStep;
        int feret;
        std::vector<float> hybrid, boxes, coveringSet;
    };
    // Each list holds one value per step, and the number of steps is half the diameter: 10x10 has
    // the root of 162, about 12.7, cut to 12, hence 6 steps. In the first step the box count of
    // 10x10 is its 36 edge pixels, while the covering set counts all 100.
    const Case cases[] = {
        {"3x3", 3, 3, 0.5f, 2, {4.0f}, {8}, {9}},
        {"10x10", 10, 10, 0.5f, 12, {2.9024f, 2.7454f, 2.8838f, 2.7074f, 2.6179f, 2.4086f},
         {36, 16, 12, 8, 8, 4}, {100, 25, 16, 9, 9, 4}},
        {"10x4", 10, 4, 0.5f, 9, {2.5365f, 2.3271f, 2.4805f, 2.2891f}, {24, 10, 8, 3}, {40, 10, 8, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Measured m = Measure(Rectangle(c.w, c.h), 2, 2 + c.h / 2);
        ASSERT_TRUE(m.ran);
        EXPECT_EQ(m.data.nFeret, c.feret);
        ASSERT_EQ(m.data.nSteps, int32_t(c.hybrid.size()));
        for (size_t s = 0; s < c.hybrid.size(); ++s) {
            // The hybrid values are written to four decimals, so the tolerance is half a unit of
            // the last one. The two counts are whole numbers and are compared exactly.
            EXPECT_NEAR((*m.data.pHybrid)[s], c.hybrid[s], 5e-5) << s;
            EXPECT_EQ((*m.data.pBoxes)[s], c.boxes[s]) << s;
            EXPECT_EQ((*m.data.pMass)[s], c.coveringSet[s]) << s;
        }
    }
}

TEST(AnalysisMethods, OneStepHybridOfThreeByThreeIsExact)
{
    const Measured m = Measure(Rectangle(3, 3), 2, 3);
    ASSERT_TRUE(m.ran);
    ASSERT_EQ(m.data.nSteps, 1);
    // No tolerance here: 4 is exactly representable in single precision, so any rounding error
    // left in the result would show.
    EXPECT_EQ((*m.data.pHybrid)[0], 4.0f);
}

// The clicked particle is a bracket of 6 + 4 + 6 = 16 pixels, and the separate 2x2 block lies
// within its bounding box. The two runs differ only in whether the area fill is made.
TEST(AnalysisMethods, SecondParticleCountsOnlyWithoutArea)
{
    // A second particle of the same value inside the grid area.
    const CSampleImage img = Picture({
        "..........",
        ".######...",
        ".#........",
        ".#..##....",
        ".#..##....",
        ".#........",
        ".######...",
        "..........",
    });
    const Measured withArea = Measure(img, 1, 2);
    const Measured without = Measure(img, 1, 2, [](ANALYSISPARAMS& p) { p.bComputeArea = 0; });
    ASSERT_TRUE(withArea.ran && without.ran);
    EXPECT_EQ(withArea.data.lParticlePts, 16);
    ASSERT_GE(withArea.data.nSteps, 1);
    // The box of side 1 counts pixels: the fill sees only the clicked one.
    EXPECT_EQ((*withArea.data.pMass)[0], 16.0f);
    // Without the fill, pixels are matched by value alone, so the block is counted as well: 16 + 4
    // = 20.
    EXPECT_EQ((*without.data.pMass)[0], 20.0f);
}

} // namespace
