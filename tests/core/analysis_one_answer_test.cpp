// Every pixel of a particle gives the same measurement: the record of its
// census seed, whichever pixel is clicked.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/analysis/particle_analysis.h"
#include "core/analysis/particle_census.h"
#include "core/graph/graph_stream.h"
#include "core/image/dib.h"
#include "core/platform/file.h"
#include "core/measure_stream.h"
#include "particle_fixture.h"
#include "samplegen/samplegen.h"

namespace {

struct Measured {
    std::vector<uint8_t> stream; // empty when refused
    int32_t traceX = -1, traceY = -1;
    int32_t width = -1, height = -1;
};

// One analysis clicked at column x of stored row `row`, as MeasureStream asks.
Measured MeasureAt(HGLOBAL dib, int32_t x, int32_t row, int32_t particle, CParticleAnalysis& analysis)
{
    const ANALYSISPARAMS params = SmallMeasureRequest(dib, x, row, particle);
    GRAPHDATA data;
    GraphDataInit(&data);
    Measured m;
    if (!analysis.Run(&params, &data))
        return m;
    CMemFile out;
    GraphStreamWrite(data, out);
    m.stream = out.TakeData();
    m.traceX = analysis.TraceSeedX();
    m.traceY = analysis.TraceSeedY();
    m.width = data.nWidth;
    m.height = data.nHeight;
    GraphDataFree(&data);
    return m;
}

// The 4-connected pixels of `value` holding (x, y), in display coordinates.
std::vector<std::pair<int, int>> RegionPixels(const CSampleImage& img, int x, int y, uint8_t value)
{
    std::vector<char> seen(img.pixels.size(), 0);
    std::vector<std::pair<int, int>> todo{{x, y}}, region;
    seen[size_t(y) * size_t(img.width) + size_t(x)] = 1;
    while (!todo.empty()) {
        const auto p = todo.back();
        todo.pop_back();
        region.push_back(p);
        const int nx[4] = {p.first - 1, p.first + 1, p.first, p.first};
        const int ny[4] = {p.second, p.second, p.second - 1, p.second + 1};
        for (int k = 0; k < 4; ++k) {
            if (nx[k] < 0 || ny[k] < 0 || nx[k] >= img.width || ny[k] >= img.height)
                continue;
            char& s = seen[size_t(ny[k]) * size_t(img.width) + size_t(nx[k])];
            if (!s && img.at(nx[k], ny[k]) == value) {
                s = 1;
                todo.push_back({nx[k], ny[k]});
            }
        }
    }
    return region;
}

CSampleImage Blocks(int w, int h, const std::vector<std::vector<int>>& rects)
{
    CSampleImage img = MakeBlankImage(w, h);
    for (const std::vector<int>& r : rects)
        for (int y = r[1]; y <= r[3]; ++y)
            for (int x = r[0]; x <= r[2]; ++x)
                img.at(x, y) = 255;
    return img;
}

struct Case {
    const char* name;
    std::function<CSampleImage()> picture;
    int x, y;          // a pixel of the particle, display coordinates
    uint8_t value;     // the particle value
    int stride;        // every stride-th pixel of the region is clicked
    int outlineW, outlineH; // the traced outline's extent in pixels, 0 = not checked
};

TEST(OneParticleOneAnswer, EveryPixelGivesTheRecordOfTheCensusSeed)
{
    const Case cases[] = {
        {"square", [] { return Blocks(20, 20, {{5, 5, 10, 10}}); }, 7, 7, 255, 1, 6, 6},
        // The ring of the census picture, 16 x 16 with an 8 x 8 hole: clicks
        // above, below and beside the hole all trace the outer outline.
        {"ring above its hole", KnownParticles, 27, 28, 255, 1, 16, 16},
        {"ring below its hole", KnownParticles, 27, 39, 255, 1, 16, 16},
        {"ring beside its hole", KnownParticles, 22, 33, 255, 1, 16, 16},
        // The hole measured as a particle of the background value.
        {"the ring's hole", KnownParticles, 27, 33, 0, 1, 8, 8},
        {"one-pixel neck", [] { return Blocks(20, 14, {{2, 2, 6, 6}, {7, 5, 9, 5}, {10, 4, 14, 8}}); }, 12, 6, 255,
         1, 13, 7},
        {"touching the border", [] { return Blocks(20, 20, {{0, 12, 6, 19}, {3, 9, 4, 11}}); }, 1, 15, 255, 1, 7, 11},
        {"Koch snowflake", [] { return MakeKochSnowflake(4, 160); }, 80, 80, 255, 13, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CSampleImage img = c.picture();
        ASSERT_EQ(img.at(c.x, c.y), c.value);
        CGlobalHandle dib(SampleToDib(img));
        const int H = img.height;

        // The census seed of the region holding (x, y).
        const std::vector<std::pair<int, int>> region = RegionPixels(img, c.x, c.y, c.value);
        PARTICLECENSUS census;
        {
            CGlobalLock lock(dib.get());
            census = FindParticles(
                {DibBitsPtr(lock.get()), img.width, img.height, size_t(DibRowBytes(img.width, 8)), c.value, 1});
        }
        const PARTICLEREGION* found = nullptr;
        for (const PARTICLEREGION& r : census.regions)
            for (const auto& p : region)
                if (r.nSeedX == p.first && H - 1 - r.nSeedY == p.second)
                    found = &r;
        ASSERT_NE(found, nullptr);

        CParticleAnalysis analysis;
        const Measured want = MeasureAt(dib.get(), found->nSeedX, found->nSeedY, c.value, analysis);
        ASSERT_FALSE(want.stream.empty());
        EXPECT_EQ(want.traceX, found->nSeedX);
        EXPECT_EQ(want.traceY, found->nSeedY);
        if (c.outlineW) {
            EXPECT_EQ(want.width + 1, c.outlineW);
            EXPECT_EQ(want.height + 1, c.outlineH);
        }
        for (size_t i = 0; i < region.size(); i += size_t(c.stride)) {
            const auto [x, y] = region[i];
            const Measured got = MeasureAt(dib.get(), x, H - 1 - y, c.value, analysis);
            ASSERT_EQ(got.stream, want.stream) << "clicked at " << x << "," << y;
            EXPECT_EQ(got.traceX, want.traceX);
            EXPECT_EQ(got.traceY, want.traceY);
        }
    }
}

// The selection's fill also counts the area: without the area the record
// is the same but for it.
TEST(OneParticleOneAnswer, WithoutTheAreaTheWalkStartsAtTheSameSeed)
{
    const CSampleImage img = KnownParticles();
    CGlobalHandle dib(SampleToDib(img));
    const int H = img.height;
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{27, 28}, {27, 39}, {22, 33}}) {
        ANALYSISPARAMS params{};
        params.hDibBlock = dib.get();
        params.bBoxCount = params.bMass = 1;
        params.fMaxStep = 0.5f;
        params.nSteps = 20;
        params.nSeedX = x;
        params.nSeedY = H - 1 - y;
        params.nParticleColor = 255;
        GRAPHDATA data;
        GraphDataInit(&data);
        CParticleAnalysis analysis;
        ASSERT_TRUE(analysis.Run(&params, &data));
        EXPECT_EQ(analysis.TraceSeedX(), 20);
        EXPECT_EQ(H - 1 - analysis.TraceSeedY(), 41);
        EXPECT_EQ(data.nWidth, 15);
        EXPECT_EQ(data.lParticlePts, 0);
        GraphDataFree(&data);
    }
}

} // namespace
