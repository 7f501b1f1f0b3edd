#include <gtest/gtest.h>

#include <algorithm>

#include "core/render/general_page.h"
#include "render_fixtures.h"

namespace {

const PAGESOURCE kScreen{1000, 700, false};

GRAPHDATA Particle(std::vector<CONTOURPOINT> contour, int32_t w, int32_t h)
{
    GRAPHDATA d = MakeRecord({0.05f, 0.5f}, {1, 2});
    d.nContourPts = static_cast<int32_t>(contour.size());
    d.pContour = std::move(contour);
    d.nWidth = w;
    d.nHeight = h;
    return d;
}

// The contour box of a page rectangle.
PAGERECT ContourBox(const PAGERECT& rc)
{
    return {rc.left + 2, rc.bottom / 10 + 2, 2 * (rc.right - rc.left) / 3, rc.bottom - 4};
}

PrimPolyline Outline(const CPrimitiveList& list)
{
    const std::vector<PrimPolyline> lines = PrimsOf<PrimPolyline>(list);
    EXPECT_EQ(lines.size(), 1u);
    return lines.empty() ? PrimPolyline{} : lines[0];
}

TEST(GeneralPage, OutlineFillsTheLimitingSideAndIsCentred)
{
    struct Case {
        const char* what;
        int32_t w, h;
        bool fillsWidth;
    } cases[] = {{"wide particle", 400, 50, true}, {"tall particle", 50, 400, false}};
    const PAGERECT box = ContourBox(PageRect(kScreen)); // 660 x 624
    for (const Case& c : cases) {
        const GRAPHDATA d = Particle({{0, 0}, {c.w, 0}, {c.w, c.h}, {0, c.h}}, c.w, c.h);
        const PrimPolyline p = Outline(DrawGeneralPage(d, kScreen));
        ASSERT_EQ(p.points.size(), 4u) << c.what;
        EXPECT_TRUE(p.bClosed) << c.what;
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
    const std::vector<DEVPOINT> want = {{xs, ys}, {xs + 658, ys}, {xs + 658, ys - 470}, {xs + 329, ys - 141}};
    ASSERT_EQ(p.points.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(p.points[i].x, want[i].x) << i;
        EXPECT_EQ(p.points[i].y, want[i].y) << i;
    }
}

TEST(GeneralPage, ThinAndSinglePixelParticlesSitInTheMiddle)
{
    const PAGERECT box = ContourBox(PageRect(kScreen));
    const int32_t midX = box.left + (box.right - box.left) / 2;
    const PrimPolyline stroke = Outline(DrawGeneralPage(Particle({{0, 0}, {0, 5}, {0, 9}}, 0, 9), kScreen));
    for (const DEVPOINT& pt : stroke.points)
        EXPECT_EQ(pt.x, midX);
    EXPECT_EQ(stroke.points.front().y, box.bottom);
    EXPECT_EQ(stroke.points.back().y, box.top);

    const PrimPolyline dot = Outline(DrawGeneralPage(Particle({{0, 0}}, 0, 0), kScreen));
    ASSERT_EQ(dot.points.size(), 1u);
    EXPECT_EQ(dot.points[0].x, midX);
    EXPECT_EQ(dot.points[0].y, box.bottom - (box.bottom - box.top) / 2);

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
    ASSERT_EQ(texts.size(), 13u);
    EXPECT_EQ(texts[0].text, "General Information");
    const std::vector<std::string> all = TextsOf(texts);
    EXPECT_EQ(std::vector<std::string>(all.begin() + 1, all.end()), want);
}

TEST(GeneralPage, LayoutOnScreenAndPaper)
{
    struct Case {
        PAGESOURCE source;
        int32_t unitDivisor;
    } cases[] = {{kScreen, 24}, {{6600, 4800, true}, 36}, {{4800, 6600, true}, 36}};
    for (const Case& c : cases) {
        const PAGERECT rc = PageRect(c.source);
        const CPrimitiveList list = DrawGeneralPage(Particle({{0, 0}, {3, 4}}, 3, 4), c.source);
        const std::vector<PrimText> texts = PrimsOf<PrimText>(list);
        const std::vector<PrimFont> fonts = PrimsOf<PrimFont>(list);
        ASSERT_EQ(texts.size(), 13u);
        ASSERT_EQ(fonts.size(), 2u);
        EXPECT_EQ(std::get<PrimSheet>(list.front()).rect, rc);

        EXPECT_EQ(texts[0].box, (PAGERECT{rc.left + 2, rc.top + 2, rc.right - 2, rc.bottom / 10 - 2}));
        EXPECT_EQ(fonts[0].nHeight, rc.bottom / 10 - rc.top - 4);
        EXPECT_EQ(fonts[0].nWidth, (rc.right - rc.left - 4) / 22);
        EXPECT_EQ(fonts[0].family, FontFamily::roman);

        const PAGERECT col{2 * (rc.right - rc.left) / 3 + 2, rc.bottom / 10 + 2, rc.right - 2, rc.bottom - 2};
        const int32_t u = (col.bottom - col.top) / c.unitDivisor;
        EXPECT_EQ(fonts[1].nHeight, u + u / 2);
        EXPECT_EQ(fonts[1].nWidth, (col.right - col.left) / 35);
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(texts[i + 1].box,
                      (PAGERECT{col.left, col.top + 2 * i * u, col.right, col.top + (2 * i + 1) * u + u / 2}));
            EXPECT_EQ(texts[i + 1].colour, kBlack);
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
        size_t drawn;
    } cases[] = {
        {"count beyond the array", 1000000, {{0, 0}, {5, 5}}, 5, 5, 2},
        {"negative count", -3, {{0, 0}, {5, 5}}, 5, 5, 0},
        {"negative size", 2, {{0, 0}, {5, 5}}, -5, -9, 2},
        {"huge coordinates", 2, {{INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MAX}}, 1, 1, 2},
    };
    for (const Case& c : cases) {
        GRAPHDATA d = Particle(c.points, c.w, c.h);
        d.nContourPts = c.count;
        const std::vector<PrimPolyline> lines = PrimsOf<PrimPolyline>(DrawGeneralPage(d, kScreen));
        const size_t drawn = lines.empty() ? 0 : lines[0].points.size();
        EXPECT_EQ(drawn, c.drawn) << c.what;
    }
    GRAPHDATA none;
    GraphDataInit(&none);
    EXPECT_TRUE(DrawGeneralPage(none, kScreen).empty());
}

} // namespace
