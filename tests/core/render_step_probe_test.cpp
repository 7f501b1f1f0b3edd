/*
 * Checks that probing a point on a method page reports the step whose mark is nearest in x, and
 * also the step that a line end clicked there would take. Both tests build the same synthetic
 * record and take their probe points from LayoutMethodPage, so the expectations follow whatever
 * geometry the layout yields. The click step is compared with the result of ResolvePendingEnds for
 * the same x, which holds the two code paths together.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/numerics/pending_ends.h"
#include "core/render/method_layout.h"
#include "core/render/step_probe.h"
#include "render_fixtures.h"

namespace {

const PAGESOURCE kScreen{900, 640, false};

// The values fall by 3 from 50 to 17, so each identifies its step: step 4 has 38.
GRAPHDATA ProbeRecord()
{
    std::vector<float> values;
    for (int i = 0; i < 12; ++i)
        values.push_back(50.0f - 3.0f * i);
    return MakeRecord(LogSteps(0.02f, 0.5f, 12), values, 180);
}

// What a line picked with both ends at client x resolves to.
int32_t ResolvedEnd(GRAPHDATA d, int page, const METHODLAYOUT& lay, int32_t x)
{
    d.nLines[page] = 1;
    // A negative end is a client x still to be resolved; the call below replaces it with a step
    // index.
    d.xLine1From[page] = -x;
    d.xLine1To[page] = -x;
    ResolvePendingEnds(&d, page, lay.x0, lay.nOffsetX, lay.fScaleX);
    return d.xLine1From[page];
}

TEST(StepProbe, NearestStepByXAndTheStepAClickSets)
{
    const GRAPHDATA d = ProbeRecord();
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const METHODLAYOUT lay = LayoutMethodPage(d, page, PageRect(kScreen));
        const int32_t y = lay.y0 - lay.H / 2;
        for (int32_t x = lay.x0 + 1; x < lay.xR; x += 7) {
            SCOPED_TRACE(x);
            const auto probe = ProbeMethodPage(d, page, kScreen, x, y);
            ASSERT_TRUE(probe);
            const int32_t i = probe->nStep;
            // No mark lies nearer than the one named.
            const int64_t dBest = std::llabs(int64_t(MethodX(lay, d, d.pSteps->at(i))) - x);
            // Two marks may be equally near, so a tie passes whichever of them was named.
            for (int32_t k = 0; k < d.nSteps; ++k)
                EXPECT_LE(dBest, std::llabs(int64_t(MethodX(lay, d, d.pSteps->at(k))) - x));
            EXPECT_EQ(probe->fFraction, d.pSteps->at(i));
            EXPECT_DOUBLE_EQ(probe->dPixels, 180.0 * d.pSteps->at(i));
            EXPECT_EQ(probe->fValue, 50.0f - 3.0f * i);
            EXPECT_EQ(probe->nClickStep, ResolvedEnd(d, page, lay, x));
        }
        // On a mark the click sets that mark's step.
        for (int32_t k = 0; k < d.nSteps; ++k) {
            const auto probe = ProbeMethodPage(d, page, kScreen, MethodX(lay, d, d.pSteps->at(k)), y);
            ASSERT_TRUE(probe);
            EXPECT_EQ(probe->nStep, k);
            EXPECT_EQ(probe->nClickStep, k);
        }
    }
}

TEST(StepProbe, NothingOffThePlotOrWithoutAPlot)
{
    GRAPHDATA d = ProbeRecord();
    const METHODLAYOUT lay = LayoutMethodPage(d, 2, PageRect(kScreen));
    const int32_t xMid = (lay.x0 + lay.xR) / 2;
    const int32_t yMid = lay.y0 - lay.H / 2;
    // The plot's edges belong to it: these opposite corners answer, while one pixel further out
    // does not.
    EXPECT_TRUE(ProbeMethodPage(d, 2, kScreen, lay.x0, lay.y0));
    EXPECT_TRUE(ProbeMethodPage(d, 2, kScreen, lay.xR, lay.y0 - lay.H));
    const struct {
        int32_t x, y;
    } off[] = {{lay.x0 - 1, yMid}, {lay.xR + 1, yMid}, {xMid, lay.y0 + 1}, {xMid, lay.y0 - lay.H - 1}, {-5, -5}};
    for (const auto& p : off)
        EXPECT_FALSE(ProbeMethodPage(d, 2, kScreen, p.x, p.y)) << p.x << "," << p.y;
    EXPECT_FALSE(ProbeMethodPage(d, 0, kScreen, xMid, yMid));
    // Without its value array the page has no plot; the others keep theirs.
    d.pBoxes.reset();
    EXPECT_FALSE(ProbeMethodPage(d, 2, kScreen, xMid, yMid));
    // The same page and point fail below once nFeret is 0, so this success pins that failure on
    // the diameter.
    EXPECT_TRUE(ProbeMethodPage(d, 1, kScreen, xMid, yMid));
    // A Feret diameter of 0 gives the steps no scale.
    d.nFeret = 0;
    EXPECT_FALSE(ProbeMethodPage(d, 1, kScreen, xMid, yMid));
}

} // namespace
