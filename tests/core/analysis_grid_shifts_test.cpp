// Shifted grids: box counting and the covering set take, for each box side,
// the smallest count over grid origins spread over the box.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "core/analysis/box_grid.h"
#include "core/analysis/particle_analysis.h"
#include "oracle/literal_analysis.h"
#include "oracle/particle_fixtures.h"
#include "samplegen/samplegen.h"

namespace {

// Boxes of side b of the grid with origin (gx, gy) reaching past gx + gw,
// gy + gh that hold one of the pixels: each pixel's box, counted once.
uint64_t LiteralBoxes(const std::vector<std::pair<int32_t, int32_t>>& pixels, int64_t gx, int64_t gy, int64_t gw,
                      int64_t gh, int32_t b)
{
    std::set<std::pair<int64_t, int64_t>> boxes;
    for (const auto& [x, y] : pixels) {
        if (x < gx || y < gy || x >= gx + (gw / b + 1) * b || y >= gy + (gh / b + 1) * b)
            continue;
        boxes.insert({(x - gx) / b, (y - gy) / b});
    }
    return boxes.size();
}

struct ShiftCase {
    const char* name;
    CSampleImage img;
    int seedX, seedRow; // display row
    bool area;
};

TEST(GridShifts, TheSmallestCountOverTheShiftedGridsAndNeverMoreThanOneGrid)
{
    // Dots all around an aggregate, apart from it: without the area they
    // count for the covering set wherever a shifted grid reaches them, on
    // every side.
    // The aggregate in the middle of a larger picture, so that the grids
    // end inside it.
    CSampleImage aggregate = MakeBlankImage(260, 260);
    const CSampleImage small = MakeAggregate(120, 9, 3);
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x)
            aggregate.at(x + 70, y + 70) = small.at(x, y);
    CSampleImage dotted = aggregate;
    for (int y = 2; y < 258; y += 5)
        for (int x = 2; x < 258; x += 5) {
            bool apart = true;
            for (int v = -2; v <= 2; ++v)
                for (int u = -2; u <= 2; ++u)
                    apart = apart && aggregate.at(x + u, y + v) != 255;
            if (apart)
                dotted.at(x, y) = 255;
        }
    const ShiftCase cases[] = {
        {"koch 3", MakeKochSnowflake(3, 160), 80, 80, true},
        {"aggregate", MakeAggregate(140, 12, 5), 70, 70, true},
        {"aggregate among dots, no area", dotted, 130, 130, false},
    };
    for (const ShiftCase& c : cases)
        for (int32_t G : {1, 2, 3, 5, 8}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << G << " grids");
            CGlobalHandle dib(SampleToDib(c.img));
            ANALYSISPARAMS p = fixtures::Request(dib.get(), c.seedX, c.seedRow, c.img.height);
            p.bComputeArea = c.area;
            p.bLogSteps = 1;
            p.nSteps = 30;
            GRAPHDATA one, shifted;
            GraphDataInit(&one);
            GraphDataInit(&shifted);
            CParticleAnalysis a, b;
            ASSERT_TRUE(a.Run(&p, &one));
            p.nGridShifts = G;
            ASSERT_TRUE(b.Run(&p, &shifted));
            // Everything but the two counts is the one grid's.
            EXPECT_EQ(shifted.pSteps, one.pSteps);
            EXPECT_EQ(shifted.pHybrid, one.pHybrid);
            if (G == 1) {
                EXPECT_EQ(fixtures::StreamBytes(shifted), fixtures::StreamBytes(one));
            }

            // The pixels each method looks for, absolute.
            std::vector<std::pair<int32_t, int32_t>> contour, particle;
            for (const CONTOURPOINT& q : *one.pContour)
                contour.push_back({q.x + b.m_nMinX, q.y + b.m_nMinY});
            for (int y = 0; y < c.img.height; ++y)
                for (int x = 0; x < c.img.width; ++x)
                    if (c.img.at(x, y) == 255)
                        particle.push_back({x, c.img.height - 1 - y});
            if (c.area) {
                // One particle in the picture: its pixels are the filled ones.
                ASSERT_EQ(int64_t(particle.size()), one.lParticlePts);
            }
            for (size_t s = 0; s < one.pSteps->size(); ++s) {
                const int32_t side = BoxSide(one.nFeret, (*one.pSteps)[s]);
                uint64_t boxes = UINT64_MAX, mass = UINT64_MAX;
                for (const GridShift& g : GridShifts(side, G)) {
                    const int64_t gx = b.m_nMinX - g.dx, gy = b.m_nMinY - g.dy;
                    const int64_t gw = one.nWidth + g.dx, gh = one.nHeight + g.dy;
                    boxes = std::min(boxes, LiteralBoxes(contour, gx, gy, gw, gh, side));
                    mass = std::min(mass, LiteralBoxes(particle, gx, gy, gw, gh, side));
                }
                EXPECT_EQ((*shifted.pBoxes)[s], float(boxes)) << "step " << s << ", side " << side;
                EXPECT_EQ((*shifted.pMass)[s], float(mass)) << "step " << s << ", side " << side;
                EXPECT_LE((*shifted.pBoxes)[s], (*one.pBoxes)[s]);
                EXPECT_LE((*shifted.pMass)[s], (*one.pMass)[s]);
            }
            GraphDataFree(&one);
            GraphDataFree(&shifted);
        }
}

TEST(GridShifts, OneGridIsTheLiteralGrid)
{
    // nGridShifts 1 asks for what a request without it gets: the grid of
    // the bounding box's corner, box by box as the literal analysis counts.
    const CSampleImage img = MakeKochSnowflake(3, 160);
    CGlobalHandle dib(SampleToDib(img));
    ANALYSISPARAMS p = fixtures::Request(dib.get(), 80, 80, img.height);
    p.nGridShifts = 1;
    GRAPHDATA want, got;
    GraphDataInit(&want);
    GraphDataInit(&got);
    oracle::LiteralAnalysis literal;
    CParticleAnalysis fast;
    ASSERT_TRUE(literal.Run(&p, &want));
    ASSERT_TRUE(fast.Run(&p, &got));
    EXPECT_EQ(fixtures::StreamBytes(got), fixtures::StreamBytes(want));
    GraphDataFree(&want);
    GraphDataFree(&got);
}

} // namespace
