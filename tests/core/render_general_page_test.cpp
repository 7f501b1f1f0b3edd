/*
 * Draws the general page from hand-made records and checks the primitives that come back, without
 * any real output device. Particle builds a record with a chosen contour and size, DrawGeneralPage
 * turns it into a list, and PrimsOf picks out the outline, texts or fonts to compare with
 * coordinates worked out by hand. The cases cover how the outline is scaled and placed, the
 * statistics text, the layout on screen and paper, and records whose counts or sizes contradict
 * their contour.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/render/general_page.h"
#include "render_fixtures.h"

namespace {

// The last member tells paper (true) from screen (false), which changes the layout units.
const PAGESOURCE kScreen{1000, 700, false};

// Width and height are taken as given and not derived from the points, so a case can make them
// disagree.
GRAPHDATA Particle(std::vector<CONTOURPOINT> contour, int32_t w, int32_t h)
{
    GRAPHDATA d = MakeRecord({0.05f, 0.5f}, {1, 2});
    // The count is read before the move, which may leave the vector empty.
    d.nContourPts = static_cast<int32_t>(contour.size());
    d.pContour = std::move(contour);
    d.nWidth = w;
    d.nHeight = h;
    return d;
}

// Where the contour goes in the 1000 x 700 window: 658 x 621, left of the
// statistics column and below the title.
const PAGERECT kScreenContourBox{4, 71, 662, 692};

// A fatal assertion needs a function returning void, so a wrong number of outlines is recorded
// here and an empty one returned when there is none.
PrimPolyline Outline(const CPrimitiveList& list)
{
    const std::vector<PrimPolyline> lines = PrimsOf<PrimPolyline>(list);
    EXPECT_EQ(lines.size(), 1u);
    return lines.empty() ? PrimPolyline{} : lines[0];
}

TEST(GeneralPage, OutlineFillsTheLimitingSideAndIsCentred)
{
    struct Case {
        // In the 658 x 621 box the wide particle could grow by 658 / 400 = 1.6 or 621 / 50 = 12.4.
        // The smaller factor wins, so the width is filled and the height comes to about 82. The
        // tall one is limited by 621 / 400 in the same way.
        const char* what;
        int32_t w, h;
        bool fillsWidth;
    } cases[] = {{"wide particle", 400, 50, true}, {"tall particle", 50, 400, false}};
    const PAGERECT box = kScreenContourBox;
    for (const Case& c : cases) {
        const GRAPHDATA d = Particle({{0, 0}, {c.w, 0}, {c.w, c.h}, {0, c.h}}, c.w, c.h);
        const PrimPolyline p = Outline(DrawGeneralPage(d, kScreen));
        ASSERT_EQ(p.points.size(), 4u) << c.what;
        EXPECT_TRUE(p.bClosed) << c.what;
        // Starting from the opposite extremes lets the first point set both the minimum and the
        // maximum.
        int32_t x0 = INT32_MAX, x1 = INT32_MIN, y0 = INT32_MAX, y1 = INT32_MIN;
        for (const DEVPOINT& pt : p.points) {
            x0 = std::min(x0, pt.x), x1 = std::max(x1, pt.x);
            y0 = std::min(y0, pt.y), y1 = std::max(y1, pt.y);
        }
        // y turned over: the contour's y = 0 is the lowest point on the page.
        EXPECT_GT(p.points[0].y, p.points[2].y) << c.what;
        if (c.fillsWidth) {
            EXPECT_NEAR(x0, box.left, 1) << c.what;
            EXPECT_NEAR(x1, box.right, 1) << c.what;
            // In the direction that is not filled the gaps on both sides must match, give or take
            // a pixel of rounding.
            EXPECT_NEAR(y0 - box.top, box.bottom - y1, 1) << c.what;
        } else {
            EXPECT_NEAR(y0, box.top, 1) << c.what;
            EXPECT_NEAR(y1, box.bottom, 1) << c.what;
            EXPECT_NEAR(x0 - box.left, box.right - x1, 1) << c.what;
        }
    }
}

TEST(GeneralPage, OutlinePointsFollowTheScale)
{
    // Box (4, 71, 662, 692), 658 x 621: scale = min(658 / 14, 621 / 10) = 47;
    // xs = 4 + (658 - 658) / 2, ys = 692 - (621 - 470) / 2 = 617.
    const GRAPHDATA d = Particle({{0, 0}, {14, 0}, {14, 10}, {7, 3}}, 14, 10);
    const PrimPolyline p = Outline(DrawGeneralPage(d, kScreen));
    const int32_t xs = 4, ys = 617;
    // The offsets are the contour coordinates times 47: 14 gives 658, 10 gives 470, 7 gives 329
    // and 3 gives 141. The scale is a whole number, so the comparison can be exact, and the fourth
    // point checks a position inside the bounding box.
    const std::vector<DEVPOINT> want = {{xs, ys}, {xs + 658, ys}, {xs + 658, ys - 470}, {xs + 329, ys - 141}};
    ASSERT_EQ(p.points.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(p.points[i].x, want[i].x) << i;
        EXPECT_EQ(p.points[i].y, want[i].y) << i;
    }
}

TEST(GeneralPage, ThinAndSinglePixelParticlesSitInTheMiddle)
{
    const int32_t midX = 333; // 4 + 658 / 2
    // A width of 0 gives no horizontal scale to divide by, so the height alone sets it: 621 / 9 =
    // 69, which fills the box from bottom to top.
    const PrimPolyline stroke = Outline(DrawGeneralPage(Particle({{0, 0}, {0, 5}, {0, 9}}, 0, 9), kScreen));
    for (const DEVPOINT& pt : stroke.points)
        EXPECT_EQ(pt.x, midX);
    EXPECT_EQ(stroke.points.front().y, kScreenContourBox.bottom);
    EXPECT_EQ(stroke.points.back().y, kScreenContourBox.top);

    const PrimPolyline dot = Outline(DrawGeneralPage(Particle({{0, 0}}, 0, 0), kScreen));
    ASSERT_EQ(dot.points.size(), 1u);
    EXPECT_EQ(dot.points[0].x, midX);
    EXPECT_EQ(dot.points[0].y, 382); // 692 - 621 / 2

    // Without contour points there is no outline primitive at all, rather than one with no points.
    EXPECT_TRUE(PrimsOf<PrimPolyline>(DrawGeneralPage(Particle({}, 0, 0), kScreen)).empty());
}

TEST(GeneralPage, TwelveLinesOfStatistics)
{
    GRAPHDATA d = MakeRecord(LogSteps(0.05f, 0.5f, 50), std::vector<float>(50, 2.0f));
    d.nContourPts = 4;
    d.lParticlePts = 0; // area not computed
    d.lPerimeter = 1234;
    d.nFeret = 321;
    d.nWidth = 300;
    d.nHeight = 250;
    // MakeRecord turns all three methods on. Clearing one shows that each yes or no follows its
    // own flag.
    d.bBoxCount = 0;
    const std::vector<std::string> want = {
        "contour contains 4 psets",        "particle contains 0 psets",
        "perimeter = 1234",                "Feret diameter = 321",
        "width of contour = 300",          "height of contour = 250",
        "hybrid analysis - yes",           "box counting analysis - no",
        "mass analysis - yes",             "min size of step = 0.0500 Feret d.",
        "max size of step = 0.5000 Feret d.", "number of steps = 50",
    };
    const std::vector<PrimText> texts = PrimsOf<PrimText>(DrawGeneralPage(d, kScreen));
    // This must stop the test on failure, since the title is split off below by position.
    ASSERT_EQ(texts.size(), 13u);
    EXPECT_EQ(texts[0].text, "General Information");
    const std::vector<std::string> all = TextsOf(texts);
    EXPECT_EQ(std::vector<std::string>(all.begin() + 1, all.end()), want);
}

TEST(GeneralPage, LayoutOnScreenAndPaper)
{
    // Worked out by hand from the page rectangle: the title above a tenth of
    // the height, the statistics column right of two thirds of the width,
    // its lines u apart in units of u = column height / 24 on the screen and
    // / 36 on paper (25, 119 and 82 here).
    struct Case {
        const char* what;
        PAGESOURCE source;
        PAGERECT sheet, title;
        // Text boxes are as high as their font. For the statistics that is one and a half units
        // rounded down: 37 from 25, 178 from 119 and 123 from 82.
        int32_t titleH, titleW;
        int32_t lineH, lineW;
        PAGERECT first, last; // the first and the twelfth statistics line
    } cases[] = {
        {"screen", kScreen, {2, 2, 996, 696}, {4, 4, 994, 67}, 63, 45, 37, 9,
         {664, 71, 994, 108}, {664, 621, 994, 658}},
        {"landscape sheet", {6600, 4800, true}, {0, 0, 6600, 4800}, {2, 2, 6598, 478}, 476, 299, 178, 62,
         {4402, 482, 6598, 660}, {4402, 3100, 6598, 3278}},
        {"portrait sheet", {4800, 6600, true}, {0, 0, 4800, 3300}, {2, 2, 4798, 328}, 326, 218, 123, 45,
         {3202, 332, 4798, 455}, {3202, 2136, 4798, 2259}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CPrimitiveList list = DrawGeneralPage(Particle({{0, 0}, {3, 4}}, 3, 4), c.source);
        const std::vector<PrimText> texts = PrimsOf<PrimText>(list);
        const std::vector<PrimFont> fonts = PrimsOf<PrimFont>(list);
        ASSERT_EQ(texts.size(), 13u);
        ASSERT_EQ(fonts.size(), 2u);
        // The sheet comes first in the list. For the portrait page it covers only the upper half,
        // 3300 of 6600.
        EXPECT_EQ(std::get<PrimSheet>(list.front()).rect, c.sheet);

        EXPECT_EQ(texts[0].box, c.title);
        EXPECT_EQ(fonts[0].nHeight, c.titleH);
        EXPECT_EQ(fonts[0].nWidth, c.titleW);
        EXPECT_EQ(fonts[0].family, FontFamily::roman);
        EXPECT_EQ(fonts[1].nHeight, c.lineH);
        EXPECT_EQ(fonts[1].nWidth, c.lineW);
        EXPECT_EQ(texts[1].box, c.first);
        EXPECT_EQ(texts[12].box, c.last);
        // The lines between step evenly from the first to the last.
        for (int i = 1; i <= 12; ++i) {
            // Twelve lines have eleven gaps. On the screen (621 - 71) / 11 = 50, on paper 238 and
            // 164, two units each time.
            const int32_t pitch = (c.last.top - c.first.top) / 11;
            EXPECT_EQ(texts[i].box, (PAGERECT{c.first.left, c.first.top + (i - 1) * pitch, c.first.right,
                                              c.first.bottom + (i - 1) * pitch}))
                << "line " << i;
            EXPECT_EQ(texts[i].colour, kBlack);
        }
    }
}

TEST(GeneralPage, HostileContoursDrawSafely)
{
    struct Case {
        const char* what;
        int32_t count;
        std::vector<CONTOURPOINT> points;
        int32_t w, h;
        // The number of outline points expected; where they land is not checked.
        size_t drawn;
    } cases[] = {
        // Counts that disagree with the array: the record reads as having none.
        {"count beyond the array", 1000000, {{0, 0}, {5, 5}}, 5, 5, 0},
        {"count short of the array", 1, {{0, 0}, {5, 5}}, 5, 5, 0},
        {"negative count", -3, {{0, 0}, {5, 5}}, 5, 5, 0},
        {"negative size", 2, {{0, 0}, {5, 5}}, -5, -9, 2},
        {"huge coordinates", 2, {{INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MAX}}, 1, 1, 2},
    };
    for (const Case& c : cases) {
        GRAPHDATA d = Particle(c.points, c.w, c.h);
        // Set after Particle, which would otherwise have stored the matching count.
        d.nContourPts = c.count;
        const std::vector<PrimPolyline> lines = PrimsOf<PrimPolyline>(DrawGeneralPage(d, kScreen));
        const size_t drawn = lines.empty() ? 0 : lines[0].points.size();
        EXPECT_EQ(drawn, c.drawn) << c.what;
    }
    GRAPHDATA none;
    GraphDataInit(&none);
    // A record that was only initialised holds no measurement and gives an empty list, without
    // even a sheet or title.
    EXPECT_TRUE(DrawGeneralPage(none, kScreen).empty());
}

} // namespace
