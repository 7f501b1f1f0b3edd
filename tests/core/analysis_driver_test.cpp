// The analysis driver: stage counting and progress, refusals, and the
// marks kept apart from the document's pixels.
#include <gtest/gtest.h>

#include "core/analysis/particle_analysis.h"
#include "core/image/dib.h"
#include "oracle/particle_fixtures.h"

namespace {

using fixtures::CRecordingProgress;
using fixtures::Event;
using fixtures::Picture;

// Runs the analysis on small in-memory pictures and checks what a caller can observe: the result,
// the record, the progress events and the bytes of the image block. A sample picture becomes a DIB
// block, a request names that block and a seed pixel, and Run fills a record that GraphDataInit
// has prepared. The recording progress object keeps events in order: 'S' for show, 's' for the
// stage bar, 'g' for the general bar, 'C' for close. Refused runs are checked as closely as
// successful ones, since they must leave neither results nor changed pixels behind.
TEST(AnalysisDriver, GeneralBarFollowsTheCountedStages)
{
    // The area stage is counted even when it is not requested, but then moves nothing. With no
    // options four stages are counted and three run, so the bar ends at 75; with hybrid and
    // covering set six are counted and five run, ending at 500 / 6 = 83.
    struct Case {
        int hybrid, box, coveringSet, area;
        std::vector<int> general;
    } const cases[] = {
        {1, 1, 1, 1, {14, 28, 42, 57, 71, 85, 100}},
        {0, 0, 0, 0, {25, 50, 75}},
        {0, 1, 0, 1, {20, 40, 60, 80, 100}},
        {1, 0, 1, 0, {16, 33, 50, 66, 83}},
    };
    const CSampleImage img = MakeKochSnowflake(2, 40);
    CGlobalHandle dib(SampleToDib(img));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hybrid << c.box << c.coveringSet << c.area);
        ANALYSISPARAMS p = fixtures::Request(dib.get(), 20, 20, img.height);
        p.bHybrid = c.hybrid;
        p.bBoxCount = c.box;
        p.bMass = c.coveringSet;
        p.bComputeArea = c.area;
        GRAPHDATA d;
        GraphDataInit(&d);
        CRecordingProgress progress;
        CParticleAnalysis analysis(&progress);
        ASSERT_TRUE(analysis.Run(&p, &d));
        EXPECT_EQ(progress.General(), c.general);
        EXPECT_EQ(analysis.m_nStages, 4 + c.hybrid + c.box + c.coveringSet);
        EXPECT_EQ(d.bHybrid, c.hybrid);
        EXPECT_EQ(d.bBoxCount, c.box);
        EXPECT_EQ(d.bMass, c.coveringSet);
        // An optional array is present exactly when its method was requested, in step with the
        // flag copied into the record.
        EXPECT_EQ(d.pHybrid.has_value(), c.hybrid != 0);
        EXPECT_EQ(d.pBoxes.has_value(), c.box != 0);
        EXPECT_EQ(d.pMass.has_value(), c.coveringSet != 0);
        EXPECT_EQ(progress.events.front(), (Event{'S', 0}));
        EXPECT_EQ(progress.events.back(), (Event{'C', 0}));
    }
}

TEST(AnalysisDriver, MethodStagesRunOnTheirOwn)
{
    // Outside Run there is no stage count and no image: the methods still
    // measure the record they are given and move only the stage bar.
    GRAPHDATA d;
    GraphDataInit(&d);
    // The outline of a block 3 pixels wide and 2 high. Width and height in the record are
    // differences between the outermost coordinates, hence 2 and 1.
    d.pContour = std::vector<CONTOURPOINT>{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}};
    d.nContourPts = 6;
    d.nWidth = 2;
    d.nHeight = 1;
    d.nFeret = 2;
    d.nSteps = 2;
    d.pSteps = std::vector<float>{0.5f, 1.0f};
    CRecordingProgress progress;
    CParticleAnalysis analysis(&progress);
    analysis.RunHybrid(&d);
    analysis.RunCoveringSet(true, 255, &d);
    analysis.RunCoveringSet(false, 255, &d);
    analysis.RunBoxCounting(&d);
    // With a diameter of 2 the steps 0.5 and 1.0 give box sides 1 and 2. Side 1 puts each of the 6
    // points in its own box; side 2 puts x = 0 and 1 in one box and x = 2 in the next, so 2.
    EXPECT_EQ(*d.pBoxes, (std::vector<float>{6.0f, 2.0f}));
    // Without an image no pixel is found, so both counts are 0. Two entries after two calls show
    // that the second call replaces the first one's counts.
    EXPECT_EQ(*d.pMass, (std::vector<float>{0.0f, 0.0f}));
    ASSERT_TRUE(d.pHybrid.has_value());
    EXPECT_EQ(d.pHybrid->size(), 2u);
    EXPECT_TRUE(progress.General().empty());
    // Four method calls, the repeated covering set included: each counts itself as done although
    // no total was set.
    EXPECT_EQ(analysis.m_nStagesDone, 4);
}

TEST(AnalysisDriver, ProgressOfTwoPixelsStepByStep)
{
    // Derived by hand: the walk makes 11 moves; the Feret search passes both
    // points (r = 0); F = 1 gives one step of 0.
    const CSampleImage img = Picture({"....", ".##.", "...."});
    CGlobalHandle dib(SampleToDib(img));
    ANALYSISPARAMS p = fixtures::Request(dib.get(), 1, 1, img.height);
    GRAPHDATA d;
    GraphDataInit(&d);
    CRecordingProgress progress;
    CParticleAnalysis analysis(&progress);
    ASSERT_TRUE(analysis.Run(&p, &d));
    std::vector<Event> want{{'S', 0}};
    for (int i = 0; i < 11; ++i)
        want.push_back({'s', 0});
    // Every stage brings its own bar to 100 before the general bar moves. The general values are
    // 100 * done / 7 cut to whole numbers, for example 200 / 7 = 28.
    const std::vector<Event> rest{
        {'s', 100}, {'g', 14},                                    // trace
        {'s', 50},  {'s', 100}, {'g', 28},                        // perimeter
        {'s', 0},   {'s', 50},  {'s', 100}, {'g', 42},            // Feret diameter
        {'s', 50},  {'s', 100}, {'g', 57},                        // area
        {'s', 0},   {'s', 0},   {'s', 100}, {'g', 71},            // hybrid
        {'s', 0},   {'s', 0},   {'s', 100}, {'g', 85},            // covering set
        {'s', 0},   {'s', 0},   {'s', 100}, {'g', 100}, {'C', 0}, // box counting
    };
    want.insert(want.end(), rest.begin(), rest.end());
    EXPECT_EQ(progress.events, want);
    EXPECT_EQ(d.nFeret, 1);
    ASSERT_EQ(d.nSteps, 1);
    EXPECT_EQ((*d.pSteps)[0], 0.0f);
}

TEST(AnalysisDriver, RefusalsSayWhyAndKeepTheBlock)
{
    const CSampleImage dot = Picture({"...", ".#.", "..."});
    const CSampleImage bar = Picture({"....", ".##.", "...."});
    struct Case {
        const char* name;
        const CSampleImage* img;
        int x, row;
        int bitCount;   // 0: leave the block an 8-bit one
        int particle;   // request's particle value
        bool showOk;
        bool nullBlock;
        AnalysisFailure failure;
        bool shown;     // Show was called, so Close must follow
    };
    // The first six cases fail before the display is opened, so no event is expected. The single
    // pixel passes the seed checks and is refused only later, when the display is already open and
    // has to be closed again.
    const Case cases[] = {
        {"no block", &bar, 1, 1, 0, 255, true, true, AnalysisFailure::NoImage, false},
        {"24-bit image", &bar, 1, 1, 24, 255, true, false, AnalysisFailure::NotAnalysable, false},
        {"seed left of the image", &bar, -1, 1, 0, 255, true, false, AnalysisFailure::SeedOutside, false},
        {"seed above the image", &bar, 1, -1, 0, 255, true, false, AnalysisFailure::SeedOutside, false},
        {"seed on background", &bar, 0, 0, 0, 255, true, false, AnalysisFailure::SeedNotParticle, false},
        {"wrong particle value", &bar, 1, 1, 0, 7, true, false, AnalysisFailure::SeedNotParticle, false},
        {"display fails", &bar, 1, 1, 0, 255, false, false, AnalysisFailure::ProgressFailed, true},
        {"single pixel", &dot, 1, 1, 0, 255, true, false, AnalysisFailure::Degenerate, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGlobalHandle dib(SampleToDib(*c.img));
        if (c.bitCount) {
            CGlobalLock lock(dib.get());
            // Byte 14 of the header holds the bit count. Only this field changes; the pixel data
            // stays as it was built.
            DibWriteU16(lock.get() + 14, uint16_t(c.bitCount));
        }
        // Taken after the header edit, so the comparison at the end covers the edited header as
        // well.
        const std::vector<uint8_t> before = fixtures::BlockBytes(dib.get());
        ANALYSISPARAMS p = fixtures::Request(c.nullBlock ? nullptr : dib.get(), c.x, c.row, c.img->height);
        p.nParticleColor = c.particle;
        GRAPHDATA d;
        GraphDataInit(&d);
        // A value set by the caller, which a refused run must leave alone while it drops the
        // measured arrays.
        d.nLines[1] = 2;
        CRecordingProgress progress(c.showOk);
        CParticleAnalysis analysis(&progress);
        EXPECT_EQ(analysis.Run(&p, &d), 0);
        EXPECT_EQ(analysis.GetFailure(), c.failure);
        EXPECT_NE(std::string(AnalysisFailureText(c.failure)), AnalysisFailureText(AnalysisFailure::None));
        // An image that cannot be measured is refused with the verdict's reason.
        if (c.failure == AnalysisFailure::NotAnalysable) {
            EXPECT_NE(analysis.GetFailureText().find("24 bits"), std::string::npos) << analysis.GetFailureText();
        } else {
            EXPECT_EQ(analysis.GetFailureText(), AnalysisFailureText(c.failure));
        }
        EXPECT_FALSE(d.pContour || d.pSteps || d.pHybrid || d.pBoxes || d.pMass);
        EXPECT_EQ(d.nLines[1], 2);
        // Refusals before the display opens record nothing, and front() or back() on an empty
        // vector is undefined, hence the empty checks.
        const bool showCalled = !progress.events.empty() && progress.events.front().kind == 'S';
        EXPECT_EQ(showCalled, c.shown);
        const bool closed = !progress.events.empty() && progress.events.back().kind == 'C';
        // Close is due only after a Show that succeeded. When the display fails, 'S' is recorded
        // but no 'C' may follow.
        EXPECT_EQ(closed, c.shown && c.showOk);
        EXPECT_EQ(fixtures::BlockBytes(dib.get()), before);
        // A nonzero count would mean that some path out of Run kept the block locked.
        EXPECT_EQ(GlobalLockCount(dib.get()), 0);
    }
}

TEST(AnalysisDriver, RefusalClearsARecordThatHeldAMeasurement)
{
    const CSampleImage dot = Picture({"...", ".#.", "..."});
    CGlobalHandle dib(SampleToDib(dot));
    for (bool early : {true, false}) {
        SCOPED_TRACE(early);
        // Early: the seed is on background; late: the particle is one pixel.
        ANALYSISPARAMS p = fixtures::Request(dib.get(), early ? 0 : 1, 1, dot.height);
        GRAPHDATA d;
        GraphDataInit(&d);
        // Leftovers of an earlier measurement, which need not agree with each other. Both an early
        // and a late refusal have to clear them, or a caller could take them for the new result.
        d.nFeret = 9;
        d.nContourPts = 1;
        d.bMass = 1;
        d.pContour.emplace(1, CONTOURPOINT{3, 4});
        d.pMass.emplace(3, 1.0f);
        d.xLine1To[2] = 5;
        CParticleAnalysis analysis;
        EXPECT_EQ(analysis.Run(&p, &d), 0);
        EXPECT_FALSE(d.pContour || d.pMass);
        EXPECT_EQ(d.nFeret, 0);
        EXPECT_EQ(d.nContourPts, 0);
        EXPECT_EQ(d.bMass, 0);
        // The line settings are not part of the measurement, so they survive the clearing.
        EXPECT_EQ(d.xLine1To[2], 5);
    }
}

// The same picture with the particle value v on a table of `colors`
// entries, and with 255 on 256 entries, must give the same record.
TEST(AnalysisDriver, MarksNeverCollideWithImageValues)
{
    const CSampleImage base = MakeKochSnowflake(2, 48);
    struct Case {
        const char* name;
        uint8_t particle, background;
        int colors;
        uint8_t stray; // extra pixels of this value near the particle (0: none)
    } const cases[] = {
        {"particle 128", 128, 0, 256, 0},
        {"particle 254", 254, 0, 256, 0},
        {"two colours", 1, 0, 2, 0},
        {"sixteen colours", 15, 3, 16, 0},
        {"stray fill marks", 255, 0, 256, 128},
        {"stray contour marks", 255, 0, 256, 254},
    };
    CGlobalHandle refDib(SampleToDib(base));
    // Both settings are compared, each against a reference run made with the same setting.
    for (int area = 0; area <= 1; ++area) {
        ANALYSISPARAMS rp = fixtures::Request(refDib.get(), 24, 24, base.height);
        rp.bComputeArea = area;
        GRAPHDATA ref;
        GraphDataInit(&ref);
        CParticleAnalysis refRun;
        ASSERT_TRUE(refRun.Run(&rp, &ref));
        const std::vector<uint8_t> want = fixtures::StreamBytes(ref);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " area " << area);
            // The base picture marks the particle with 255. Everything else becomes background,
            // and then one background pixel in five may turn stray: in row 0 those at x = 0, 5, 10
            // and so on.
            CSampleImage img = base;
            for (uint8_t& v : img.pixels)
                v = v == 255 ? c.particle : c.background;
            // Stray pixels all over the background, bounding box included.
            if (c.stray)
                for (int y = 0; y < img.height; ++y)
                    for (int x = 0; x < img.width; ++x)
                        if (img.at(x, y) == c.background && (x + 2 * y) % 5 == 0)
                            img.at(x, y) = c.stray;
            CGlobalHandle dib(SampleToDib(img, c.colors));
            const std::vector<uint8_t> before = fixtures::BlockBytes(dib.get());
            // Seed, steps and options stay those of the reference run; only the block and the two
            // colour values differ, so any difference in the record comes from them.
            ANALYSISPARAMS p = rp;
            p.hDibBlock = dib.get();
            p.nParticleColor = c.particle;
            p.nBackgroundColor = c.background;
            GRAPHDATA d;
            GraphDataInit(&d);
            CParticleAnalysis analysis;
            ASSERT_TRUE(analysis.Run(&p, &d));
            EXPECT_EQ(fixtures::StreamBytes(d), want);
            // The marks made while measuring must not show up in the caller's block.
            EXPECT_EQ(fixtures::BlockBytes(dib.get()), before);
        }
    }
}

} // namespace
