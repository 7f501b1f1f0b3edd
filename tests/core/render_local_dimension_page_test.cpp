// The page of local dimensions: a band for each measured method with its
// series as polylines, the suggested range and the other plateaus marked,
// and "no scaling range" said where there is none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/numerics/scaling_range.h"
#include "core/render/graph_page.h"
#include "core/render/local_dimension_page.h"
#include "render_fixtures.h"

namespace {

constexpr PAGESOURCE kScreen{1000, 800, false};

// Steps over 5 decades below the Feret diameter (1000 px): dimension 1
// up to 10^-2.2 of it, 1.5 above on the count pages, each more than a
// decade beside box counting's window; the covering set's local dimension
// falls steadily, so it has no plateau at all.
GRAPHDATA CrossoverRecord()
{
    const std::vector<float> steps = LogSteps(float(std::pow(10.0, -5.0)), 1.0f, 201);
    const double knee = -2.2 * std::log(10.0);
    std::vector<float> v, curved;
    for (size_t i = 0; i < steps.size(); ++i) {
        const double x = std::log(double(steps[i]));
        v.push_back(float(std::exp(x < knee ? -x : -knee - 1.5 * (x - knee))));
        curved.push_back(float(std::exp(-2.0 * x - 0.1 * x * x)));
    }
    GRAPHDATA d = MakeRecord(steps, v, 1000);
    d.pMass = curved;
    return d;
}

bool IsUpright(const PrimLine& l) { return l.x0 == l.x1 && l.y0 != l.y1; }

std::vector<PrimLine> LinesIn(const std::vector<PrimLine>& lines, RGBCOLOR colour)
{
    std::vector<PrimLine> out;
    for (const PrimLine& l : lines)
        if (l.colour == colour && l.nPenWidth == 2)
            out.push_back(l);
    return out;
}

TEST(LocalDimensionPage, APolylinePerMeasuredMethodWithItsDefinedSteps)
{
    struct Case {
        bool hybrid, box, mass;
    };
    for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, true}}) {
        GRAPHDATA d = CrossoverRecord();
        d.bHybrid = c.hybrid;
        d.bBoxCount = c.box;
        d.bMass = c.mass;
        const CPrimitiveList page = DrawGraphPage(d, kLocalDimensionPage, kScreen);
        const std::vector<PrimPolyline> polylines = PrimsOf<PrimPolyline>(page);
        std::vector<size_t> defined;
        for (int p = 1; p <= 3; ++p) {
            if (!GraphPageMeasured(d, p))
                continue;
            const SCALINGRANGE r = SuggestScalingRange(d, p);
            // One run of defined steps: the window is left off at both ends only.
            defined.push_back(size_t(std::count_if(r.localDimension.begin(), r.localDimension.end(),
                                                   [](const std::optional<double>& v) { return v.has_value(); })));
        }
        ASSERT_EQ(polylines.size(), defined.size()) << c.hybrid << c.box << c.mass;
        for (size_t i = 0; i < defined.size(); ++i) {
            EXPECT_EQ(polylines[i].points.size(), defined[i]);
            // Bands top to bottom in page order, steps left to right.
            EXPECT_TRUE(std::is_sorted(polylines[i].points.begin(), polylines[i].points.end(),
                                       [](DEVPOINT a, DEVPOINT b) { return a.x < b.x; }));
            if (i > 0) {
                EXPECT_GT(polylines[i].points.front().y, polylines[i - 1].points.front().y);
            }
        }
    }
}

TEST(LocalDimensionPage, MarksTheSuggestedRangeAndTheOtherPlateaus)
{
    const GRAPHDATA d = CrossoverRecord();
    const CPrimitiveList page = DrawLocalDimensionPage(d, kScreen);
    const std::vector<PrimPolyline> polylines = PrimsOf<PrimPolyline>(page);
    ASSERT_EQ(polylines.size(), 3u);
    const std::vector<PrimLine> lines = PrimsOf<PrimLine>(page);
    const std::vector<PrimLine> red = LinesIn(lines, kRed);
    const std::vector<PrimLine> blue = LinesIn(lines, kBlue);
    const std::vector<std::string> texts = TextsOf(PrimsOf<PrimText>(page));

    size_t nRed = 0, nBlue = 0;
    for (int p = 1; p <= 3; ++p) {
        const SCALINGRANGE r = SuggestScalingRange(d, p);
        const PrimPolyline& series = polylines[size_t(p - 1)];
        const size_t first = size_t(std::find_if(r.localDimension.begin(), r.localDimension.end(),
                                                 [](const std::optional<double>& v) { return v.has_value(); }) -
                                    r.localDimension.begin());
        const std::string name = kMeasuringMethods[size_t(p - 1)].name;
        if (!r.fit) {
            EXPECT_NE(std::find(texts.begin(), texts.end(), name + ": no scaling range"), texts.end()) << name;
            continue;
        }
        // Two uprights at the series' own points for the range's ends, the
        // band's height, and a line between them.
        const int32_t xFrom = series.points[size_t(r.fit->nFrom) - first].x;
        const int32_t xTo = series.points[size_t(r.fit->nTo) - first].x;
        const auto upright = [&](int32_t x) {
            return std::count_if(red.begin(), red.end(), [&](const PrimLine& l) {
                return IsUpright(l) && l.x0 == x && std::min(l.y0, l.y1) <= series.points.front().y &&
                       std::max(l.y0, l.y1) >= series.points.front().y;
            });
        };
        EXPECT_EQ(upright(xFrom), 1) << name;
        EXPECT_EQ(upright(xTo), 1) << name;
        EXPECT_EQ(std::count_if(red.begin(), red.end(),
                                [&](const PrimLine& l) { return l.x0 == xFrom && l.x1 == xTo && l.y0 == l.y1; }),
                  1)
            << name;
        nRed += 3;
        nBlue += r.plateaus.size() - 1;
        EXPECT_EQ(texts.end(), std::find(texts.begin(), texts.end(), name + ": no scaling range"));
    }
    EXPECT_EQ(red.size(), nRed);
    EXPECT_EQ(blue.size(), nBlue);
    // The fixture holds what the page must show: a crossover on a count
    // page, and a method without a range.
    EXPECT_GT(nBlue, 0u);
    EXPECT_LT(nRed, 9u);
}

TEST(LocalDimensionPage, NothingWithoutStepsOrAMeasuredMethod)
{
    GRAPHDATA d = CrossoverRecord();
    d.bHybrid = d.bBoxCount = d.bMass = 0;
    EXPECT_TRUE(DrawLocalDimensionPage(d, kScreen).empty());
    GRAPHDATA e = CrossoverRecord();
    e.pSteps.reset();
    EXPECT_TRUE(DrawLocalDimensionPage(e, kScreen).empty());
}

} // namespace
