// Worked values for rules that only a random comparison would otherwise
// catch: counts held at 2^24, the threshold's strict comparison, step sizes
// formed in double, and box corners clipped to the cover table.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/analysis/cover_table.h"
#include "core/analysis/particle_analysis.h"
#include "core/image/dib.h"
#include "core/image/grey_threshold.h"
#include "samplegen/samplegen.h"

namespace {

uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// A count of 2^24 or more is stored as 2^24: a float could hold 16785408 for
// the larger square, but the count stops growing where a float's units do.
TEST(WorkedValues, BoxCountsStopAtTwoToTheTwentyFour)
{
    struct Case {
        int w, h;
        float count; // boxes of one pixel holding a particle pixel
    } cases[] = {
        {4096, 4095, 16773120.0f},
        {4096, 4096, 16777216.0f},
        {4097, 4097, 16777216.0f}, // 16 785 409 pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        CSampleImage img = MakeBlankImage(c.w, c.h, 255);
        CGlobalHandle dib(SampleToDib(img));
        for (int area : {1, 0}) {
            ANALYSISPARAMS p{};
            p.hDibBlock = dib.get();
            p.bMass = 1;
            p.nSteps = 1; // limits 0 and 0: one step of one pixel
            p.nSeedX = 0;
            p.nSeedY = 0;
            p.nParticleColor = 255;
            p.bComputeArea = area;
            GRAPHDATA d;
            GraphDataInit(&d);
            CParticleAnalysis analysis;
            ASSERT_TRUE(analysis.Run(&p, &d));
            ASSERT_EQ(d.nSteps, 1);
            EXPECT_EQ(Bits((*d.pMass)[0]), Bits(c.count)) << "area " << area << ": " << (*d.pMass)[0];
            GraphDataFree(&d);
        }
    }
}

// A pixel is a particle above the level, never at it (below or at it with
// dark particles), on either grey scale.
TEST(WorkedValues, ThresholdComparesStrictlyAboveTheLevel)
{
    struct Case {
        uint32_t maxValue, level;
        bool dark;
        uint8_t want[3]; // for level - 1, level, level + 1
    } cases[] = {
        {255, 100, false, {0, 0, 255}},
        {255, 100, true, {255, 255, 0}},
        {65535, 1000, false, {0, 0, 255}},
        {65535, 1000, true, {255, 255, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.maxValue) + " level " + std::to_string(c.level) + (c.dark ? " dark" : ""));
        CGreyImage grey;
        grey.width = 3;
        grey.height = 1;
        grey.maxValue = c.maxValue;
        grey.values = {uint16_t(c.level - 1), uint16_t(c.level), uint16_t(c.level + 1)};
        CGlobalHandle dib(DibFromThreshold(grey, c.level, c.dark));
        ASSERT_TRUE(dib.get());
        CGlobalLock lock(dib.get());
        const uint8_t* row = DibBitsPtr(lock.get());
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(row[x], c.want[x]) << "pixel " << x;
    }
}

// Step sizes: F x fraction and each entry are formed in double and rounded
// once; an all-float reading differs in the last bit or the pixel.
TEST(WorkedValues, StepSizesAreFormedInDouble)
{
    struct Case {
        int32_t feret;
        float minStep, maxStep;
        int32_t steps;
        float wantMin;              // the settled smallest fraction
        std::vector<uint32_t> want; // every entry's bits
    } cases[] = {
        // inc = 4/3 as a float; entry 1 = (inc + 1) / 9: 0x3e84bda2 in float arithmetic.
        {9, 0.0f, 0.5f, 3, 1.0f / 9.0f, {0x3de38e39, 0x3e84bda1, 0x3ed097b4}},
        // 20 x 0.45f is 8.99999976 in double: 8 pixels, not the 9 a float product rounds to.
        {20, 0.45f, 0.5f, 50, 0.4f, {0x3ecccccd, 0x3ee66666, 0x3f000000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("F " + std::to_string(c.feret));
        ANALYSISPARAMS p{};
        p.fMinStep = c.minStep;
        p.fMaxStep = c.maxStep;
        p.nSteps = c.steps;
        GRAPHDATA d;
        GraphDataInit(&d);
        d.nFeret = c.feret;
        CParticleAnalysis analysis;
        analysis.MakeSteps(&p, &d);
        EXPECT_EQ(Bits(d.fMinStep), Bits(c.wantMin));
        ASSERT_TRUE(d.pSteps);
        std::vector<uint32_t> got;
        for (float s : *d.pSteps)
            got.push_back(Bits(s));
        EXPECT_EQ(got, c.want);
        GraphDataFree(&d);
    }
}

// Boxes of a grid that reaches past the table are clipped to it: a box
// partly outside counts the marked pixels of its inside part, one wholly
// outside counts nothing, whatever side the grid starts on.
TEST(WorkedValues, BoxCornersAreClippedToTheCoverTable)
{
    // Marked pixels at three corners of the table x 10..19, y 10..19.
    const int W = 40;
    std::vector<uint8_t> image(size_t(W) * W, 0);
    for (auto [x, y] : {std::pair{10, 10}, std::pair{19, 19}, std::pair{19, 10}})
        image[size_t(y) * W + size_t(x)] = 1;
    CCoverTable table;
    table.Init(10, 10, 10, 10);
    table.BuildFromPixels(image.data(), W, 1, 1);
    struct Case {
        int32_t gx0, gy0, gw, gh, b;
        uint64_t want;
    } cases[] = {
        {0, 0, 39, 39, 7, 3},     // one box each: (1,1), (2,2), (2,1)
        {0, 0, 39, 39, 10, 1},    // all three in the box at 10,10
        {12, 12, 5, 5, 3, 0},     // inside the table, between the pixels
        {15, 5, 20, 20, 5, 2},    // starts right of (10,10)
        {-5, -5, 30, 30, 20, 3},  // starts above and left of the table
        {10, 10, 9, 9, 1, 3},     // boxes of one pixel
        {25, 25, 10, 10, 4, 0},   // wholly beyond the table
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.CountBoxes(c.gx0, c.gy0, c.gw, c.gh, c.b), c.want)
            << "grid " << c.gx0 << "," << c.gy0 << " " << c.gw << "x" << c.gh << " side " << c.b;
}

} // namespace
